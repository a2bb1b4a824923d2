#pragma once
// The device actions a scenario line can name ({"device": "area.verb", ...fields}): each stand-in's
// control face contributes its own, in sim/actions/<Area>Actions.cpp.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/JSON.h"

class Device;

// A bad scenario line: the run reports it as an error line naming the line and goes on.
struct ScenarioError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DeviceAction {
  std::string name;    // "area.verb"
  std::string fields;  // its fields, for --help and the README: "key (string), value (string)"
  std::string help;    // what it does, in one line
  std::function<void(Device&, const json& line)> run;  // throws ScenarioError on bad fields
  // A set-up action: at the top of a scenario, before any other line, it runs before the app
  // launches (a failing audio session, a mapped host, an autopilot switched off).
  bool setUp = false;
};

// What an area's autopilot does by default, and how it is installed on a booting device (typically
// a listener on the area's control face that calls Device::scheduleAutopilot).
struct DeviceAutopilot {
  std::string area;  // "ads", "apple", ...: the area a device.autopilot line switches
  std::string help;  // what it does, in one line
  std::function<void(Device&)> install;
};

class ActionTable {
 public:
  void add(DeviceAction action);
  const DeviceAction* find(const std::string& name) const;
  // Marks the named actions as set-up actions; every name must be in the table.
  void markSetUp(const std::vector<std::string>& names);
  std::vector<const DeviceAction*> all() const;  // sorted by name

  void addAutopilot(DeviceAutopilot autopilot);
  const std::vector<DeviceAutopilot>& autopilots() const { return autopilots_; }

 private:
  std::map<std::string, DeviceAction> actions_;
  std::vector<DeviceAutopilot> autopilots_;
};

// Field readers for actions: a missing or mistyped field is a ScenarioError naming it.
std::string requiredString(const json& line, const std::string& field);
double requiredNumber(const json& line, const std::string& field);
std::int64_t requiredInteger(const json& line, const std::string& field);
bool requiredBool(const json& line, const std::string& field);
std::optional<std::string> optionalString(const json& line, const std::string& field);
std::optional<std::int64_t> optionalInteger(const json& line, const std::string& field);
std::optional<double> optionalNumber(const json& line, const std::string& field);
std::optional<bool> optionalBool(const json& line, const std::string& field);

// Every area's actions; each is defined in its own file under sim/actions/.
void addPageActions(ActionTable& table);      // page.*: localStorage, script, scroll containers, the web view's frame
void addAppActions(ActionTable& table);       // app.*, scene.*: application and scenes
void addAudioActions(ActionTable& table);     // audio.*: the audio session
void addAppleActions(ActionTable& table);     // apple.*: Apple ID requests
void addGoogleActions(ActionTable& table);    // web.*, net.*: web-authentication session, URL session
void addAdsActions(ActionTable& table);       // ads.*, tracking.*: the advertising SDK and tracking
void addConsentActions(ActionTable& table);   // consent.*: the consent SDK
void addNativeActions(ActionTable& table);    // native.*: the SDK's native ads
void addScreenActions(ActionTable& table);    // screen.*: what the screen shows
void addHostActions(ActionTable& table);      // device.*: the host's own settings
void addRuntimeActions(ActionTable& table);   // runtime.*: plugins, bridges and web views torn down

ActionTable makeActionTable();
