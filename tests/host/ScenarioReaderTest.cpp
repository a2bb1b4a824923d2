#include <gtest/gtest.h>

#include "sim/ScenarioReader.h"

namespace {

// One known action is enough to tell a known name from an unknown one. Its function is empty
// because the reader looks actions up without running them.
ActionTable tableWithOneAction() {
  ActionTable table;
  table.add(DeviceAction{"page.setItem", "key (string)", "sets an item", [](Device&, const json&) {}});
  return table;
}

}  // namespace

TEST(ScenarioReader, BadLinesSayWhatIsWrong) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"nonsense", "not JSON at column 2: syntax error while parsing value - invalid literal; last read: 'no'"},
      {R"({"call": "A.b")", "not JSON at column 15: syntax error while parsing object - unexpected end of input; expected '}'"},
      {R"({"wait": 1} {"wait": 2})", "not JSON at column 13: syntax error while parsing value - unexpected '{'; expected end of input"},
      {"\"\xff\"", "not JSON at column 2: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xff'"},
      {R"({"wait": 1e400})", "not JSON: number overflow parsing '1e400'"},
      {"[1, 2]", "not a JSON object"},
      {"3", "not a JSON object"},
      {"{}", R"(unknown kind of line: a line has one of "call", "wait" or "device")"},
      {R"({"cal": "A.b"})", R"(unknown kind of line: a line has one of "call", "wait" or "device")"},
      {R"({"call": "A.b", "wait": 1})", R"(more than one kind in a line: a line has one of "call", "wait" or "device")"},
      {R"({"call": 7})", R"(field "call" must be a string)"},
      {R"({"call": "AdMob"})", R"(field "call" must be "Plugin.method", not "AdMob")"},
      {R"({"call": "AdMob."})", R"(field "call" must be "Plugin.method", not "AdMob.")"},
      {R"({"call": ".show"})", R"(field "call" must be "Plugin.method", not ".show")"},
      {R"({"call": "A.b.c"})", R"(field "call" must be "Plugin.method", not "A.b.c")"},
      {R"({"call": "A b.c"})", R"(field "call" must be "Plugin.method", not "A b.c")"},
      {R"({"call": "A.b", "id": 3})", R"(field "id" must be a string)"},
      {R"({"call": "A.b", "id": ""})", R"(field "id" must not be empty)"},
      {R"({"call": "A.b", "options": [1]})", R"(field "options" must be an object)"},
      {R"({"call": "A.b", "options": null})", R"(field "options" must be an object)"},
      {R"({"call": "A.b", "scene": -1})", R"(field "scene" must not be negative)"},
      {R"({"call": "A.b", "scene": 1.5})", R"(field "scene" must be an integer)"},
      {R"({"call": "A.b", "thread": "worker"})", R"(field "thread" must be "runtime", "main" or "other")"},
      {R"({"call": "A.b", "thread": 1})", R"(field "thread" must be a string)"},
      {R"({"call": "A.b", "option": {}})", R"(unknown field "option" in a call line (its fields: call, id, options, scene, thread))"},
      {R"({"wait": "1"})", R"(field "wait" must be a number)"},
      {R"({"wait": true})", R"(field "wait" must be a number)"},
      {R"({"wait": -0.5})", R"(field "wait" must be from 0 to 1000000 seconds)"},
      {R"({"wait": 1e7})", R"(field "wait" must be from 0 to 1000000 seconds)"},
      {R"({"wait": 1, "then": 2})", R"(unknown field "then" in a wait line (its fields: wait))"},
      {R"({"device": 1})", R"(field "device" must be a string)"},
      {R"({"device": "page.nothing"})", R"(unknown device action "page.nothing" (vostrane --help lists them))"},
  };
  const ActionTable table = tableWithOneAction();
  {
    // Deep nesting would overflow the stack in the copies and dumps a value goes through: 100
    // levels are taken (the line, its options, 98 arrays), more are not.
    const std::string deep = R"({"call": "A.b", "options": {"a": )" + std::string(98, '[') + std::string(98, ']') + "}}";
    ScenarioReader reader(table);
    EXPECT_TRUE(std::holds_alternative<ScenarioLine::Call>(reader.read(deep).what));
    const std::string tooDeep = R"({"call": "A.b", "options": {"a": )" + std::string(200000, '[') + std::string(200000, ']') + "}}";
    const ScenarioLine line = reader.read(tooDeep);
    ASSERT_TRUE(std::holds_alternative<ScenarioLine::Bad>(line.what));
    EXPECT_EQ(std::get<ScenarioLine::Bad>(line.what).message, "nested deeper than 100 levels");
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ScenarioReader reader(table);
    const ScenarioLine line = reader.read(c.line);
    EXPECT_EQ(line.number, 1u);
    const auto* bad = std::get_if<ScenarioLine::Bad>(&line.what);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->message, c.message);
  }
}

TEST(ScenarioReader, ReadsEntriesWithTheirDefaults) {
  const ActionTable table = tableWithOneAction();
  ScenarioReader reader(table);
  for (const char* skipped : {"", "   ", "# a comment", "  # indented {", "\r"}) {
    SCOPED_TRACE(skipped);
    EXPECT_TRUE(std::holds_alternative<ScenarioLine::Skip>(reader.read(skipped).what));
  }

  const ScenarioLine plain = reader.read(R"({"call": "AdMob.showBanner"})");
  EXPECT_EQ(plain.number, 6u);
  const auto& call = std::get<ScenarioLine::Call>(plain.what);
  EXPECT_EQ(call.plugin, "AdMob");
  EXPECT_EQ(call.method, "showBanner");
  EXPECT_EQ(call.id, "line 6");
  EXPECT_EQ(call.options, json::object());
  EXPECT_EQ(call.scene, 0u);
  EXPECT_EQ(call.thread, CallingThread::Runtime);
  for (const auto& [name, thread] : std::vector<std::pair<std::string, CallingThread>>{
           {"runtime", CallingThread::Runtime}, {"main", CallingThread::Main}, {"other", CallingThread::Other}}) {
    const auto picked = std::get<ScenarioLine::Call>(reader.read(R"({"call": "A.b", "id": ")" + name + R"(", "thread": ")" + name + R"("})").what);
    EXPECT_EQ(picked.thread, thread) << name;
  }

  const auto full = std::get<ScenarioLine::Call>(
      reader.read(R"(  {"call": "VostraneSignIn.apple", "id": "a1", "options": {"nonce": "n"}, "scene": 2}  )" "\r").what);
  EXPECT_EQ(full.id, "a1");
  EXPECT_EQ(full.options, (json{{"nonce", "n"}}));
  EXPECT_EQ(full.scene, 2u);

  // A wait is rounded to the nanosecond, so that 0.3 s reaches what falls due at 0.3 s.
  EXPECT_EQ(std::get<ScenarioLine::Wait>(reader.read(R"({"wait": 0.3})").what).duration, Duration(300000000));
  EXPECT_EQ(std::get<ScenarioLine::Wait>(reader.read(R"({"wait": 0})").what).duration, Duration(0));

  const auto action = std::get<ScenarioLine::Action>(reader.read(R"({"device": "page.setItem", "key": "k"})").what);
  EXPECT_EQ(action.action, table.find("page.setItem"));
  EXPECT_EQ(action.fields, (json{{"device", "page.setItem"}, {"key", "k"}}));
}

TEST(ScenarioReader, ACallIdIsTakenOnlyByACallThatIsMade) {
  const ActionTable table = tableWithOneAction();
  ScenarioReader reader(table);
  EXPECT_TRUE(std::holds_alternative<ScenarioLine::Bad>(reader.read(R"({"call": "A.b", "id": "x", "scene": -1})").what));
  EXPECT_TRUE(std::holds_alternative<ScenarioLine::Call>(reader.read(R"({"call": "A.b", "id": "x"})").what));
  // The default id of line 3 is "line 3": an explicit id can't take it first, nor later.
  EXPECT_TRUE(std::holds_alternative<ScenarioLine::Call>(reader.read(R"({"call": "A.b", "id": "line 4"})").what));
  const ScenarioLine clash = reader.read(R"({"call": "A.b"})");
  ASSERT_TRUE(std::holds_alternative<ScenarioLine::Bad>(clash.what));
  EXPECT_EQ(std::get<ScenarioLine::Bad>(clash.what).message, R"(call id "line 4" is taken by line 3)");
  const ScenarioLine again = reader.read(R"({"call": "A.b", "id": "x"})");
  EXPECT_EQ(std::get<ScenarioLine::Bad>(again.what).message, R"(call id "x" is taken by line 2)");
}

TEST(ScenarioReader, ACallsLineReadsEveryCallOrNone) {
  const ActionTable table = tableWithOneAction();
  ScenarioReader reader(table);
  const auto group = std::get<ScenarioLine::Calls>(
      reader.read(R"({"calls": [{"call": "A.b"}, {"call": "A.c", "id": "c", "options": {"x": 1}, "scene": 1}, {"call": "A.d"}]})").what);
  ASSERT_EQ(group.calls.size(), 3u);
  EXPECT_EQ(group.calls[0].id, "line 1.1");
  EXPECT_EQ(group.calls[1].method, "c");
  EXPECT_EQ(group.calls[1].options, (json{{"x", 1}}));
  EXPECT_EQ(group.calls[1].scene, 1u);
  EXPECT_EQ(group.calls[2].id, "line 1.3");

  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {R"({"calls": []})", R"(field "calls" must be a non-empty array of call lines)"},
      {R"({"calls": {"call": "A.b"}})", R"(field "calls" must be a non-empty array of call lines)"},
      {R"({"calls": [{"call": "A.b"}], "id": "x"})", R"(unknown field "id" in a calls line (its fields: calls))"},
      {R"({"calls": [{"wait": 1}]})", R"(call 1 of "calls": must be a call line, {"call": "Plugin.method", ...})"},
      {R"({"calls": [{"call": "A.b", "id": "y"}, {"call": "A"}]})", R"(call 2 of "calls": field "call" must be "Plugin.method", not "A")"},
      {R"({"calls": [{"call": "A.b", "id": "z"}, {"call": "A.c", "id": "z"}]})",
       R"(call 2 of "calls": call id "z" is taken by an earlier call of the line)"},
      {R"({"calls": [{"call": "A.b", "id": "c"}]})", R"(call 1 of "calls": call id "c" is taken by line 1)"},
      {R"({"call": "A.b", "calls": []})", R"(more than one kind in a line: a line has one of "call", "wait" or "device")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScenarioLine line = reader.read(c.line);
    const auto* bad = std::get_if<ScenarioLine::Bad>(&line.what);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->message, c.message);
  }
  // A bad line took no id: "y" (line 6) is still free.
  EXPECT_TRUE(std::holds_alternative<ScenarioLine::Call>(reader.read(R"({"call": "A.b", "id": "y"})").what));
}
