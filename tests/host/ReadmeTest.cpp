/*
 * Fails when README.md lacks a device action or an autopilot area that the action table holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/ActionTable.h"

TEST(Readme, ListsEveryDeviceAction) {
  std::ifstream file(std::filesystem::path(VOSTRANE_SOURCE_DIR) / "README.md");
  ASSERT_TRUE(file) << "README.md is missing";
  std::ostringstream readme;
  readme << file.rdbuf();
  const ActionTable table = makeActionTable();
  // Names are searched with their backquotes, so one that is merely part of a longer name isn't
  // counted.
  for (const DeviceAction* action : table.all())
    EXPECT_NE(readme.str().find("`" + action->name + "`"), std::string::npos) << action->name << " is not in README.md";
  for (const auto& autopilot : table.autopilots())
    EXPECT_NE(readme.str().find("`" + autopilot.area + "`"), std::string::npos)
        << "the autopilot of " << autopilot.area << " is not in README.md";
}
