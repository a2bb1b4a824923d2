#pragma once
// The app itself (AppDelegate, with both plugins on every bridge) booted on a fresh device on the
// virtual clock, its transcript written as JSON lines into a string. A session plays scenario lines
// one at a time, can release the ads plugin as the runtime would, and ends with the end line and
// the device's tear-down; the transcript stays readable afterwards.
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/PlatformContext.h"
#include "platform/runtime/RuntimeControl.h"
#include "sim/DeviceHost.h"
#include "sim/ScenarioRunner.h"
#include "sim/TranscriptWriter.h"

class AppSession {
 public:
  AppSession() : device_(std::make_unique<Device>(*context_)) {
    context_->recorder().addListener([this](const Record& record) { writer_.write(record); });
    DeviceHost::boot(*device_, actions_, classNamed<UIApplicationDelegate, AppDelegate>("AppDelegate"));
    runner_ = std::make_unique<ScenarioRunner>(*device_, actions_);
  }
  ~AppSession() { tearDown(); }

  Device& device() { return *device_; }
  const ActionTable& actions() const { return actions_; }

  // One scenario line, as text or as the JSON object it holds, then the device runs until idle.
  void rawLine(std::string_view text) { runner_->runLine(text); }
  void line(const json& value) { rawLine(value.dump(-1, ' ', false, json::error_handler_t::replace)); }

  // The page calls a plugin method with options as they are, also ones no scenario line can carry
  // (NaN, infinities, nesting deeper than a line may have); then the device runs until idle.
  void call(const std::string& plugin, const std::string& method, const std::string& id, json options) {
    if (auto bridge = device_->bridge()) RuntimeControl::dispatch(bridge, plugin, method, id, std::move(options));
    context_->mainRunLoop().runUntilIdle();
  }

  // The runtime lets the first scene's ads plugin go, as it does when it tears a plugin down.
  void releaseAdsPlugin() {
    if (auto bridge = device_->bridge()) bridge->removePlugin("AdMob");
    context_->mainRunLoop().runUntilIdle();
  }

  // The end line, then the device goes as the device host lets it go (app-open ads still shown
  // closed, what is still scheduled dropped); nothing written after the end line reaches the
  // transcript.
  void tearDown() {
    if (!context_) return;
    runner_->finish();
    writer_.close();
    DeviceHost::tearDown(*device_);
    runner_.reset();
    device_.reset();
    context_.reset();
  }

  // The transcript's lines so far. The lines written since the last look are split off then, so
  // looking after every step costs only what the step wrote.
  const std::vector<std::string>& lines() {
    const std::string text = transcript_.str();
    for (std::size_t end; (end = text.find('\n', read_)) != std::string::npos; read_ = end + 1)
      lines_.emplace_back(text, read_, end - read_);
    return lines_;
  }

 private:
  // Every session plays the same actions, and building the table costs as much as a line.
  static const ActionTable& sharedActions() {
    static const ActionTable table = makeActionTable();
    return table;
  }

  std::ostringstream transcript_;
  std::vector<std::string> lines_;
  std::size_t read_ = 0;  // where in the transcript lines_ ends
  TranscriptWriter writer_{transcript_, TranscriptWriter::Format::Json, nullptr};
  std::unique_ptr<PlatformContext> context_ = std::make_unique<PlatformContext>(Clock::Kind::Virtual);
  const ActionTable& actions_ = sharedActions();
  std::unique_ptr<Device> device_;
  std::unique_ptr<ScenarioRunner> runner_;
};
