#pragma once
// One call of a plugin method from the page: its options with typed getters, and its answer.
//
// A call is answered at most once: resolved with data or without, or rejected with a message and an
// optional code, error and data. It can be answered from any thread. A second answer is a fault of
// the caller: it is not delivered, and is reported to the call's responder as such.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/JSON.h"
#include "platform/foundation/NSError.h"

struct CallAnswer {
  enum class Kind { Resolved, Rejected };
  Kind kind = Kind::Resolved;
  std::optional<json> data;           // resolved: the data, none when resolved without data
  std::string message;                // rejected
  std::optional<std::string> code;    // rejected, when given
  ErrorPtr error;                     // rejected, when given
};

// Where a call's answer goes: the bridge's record of calls, or a test's.
class CallResponder {
 public:
  virtual ~CallResponder() = default;
  virtual void answered(const std::string& callbackId, const CallAnswer& answer) = 0;
  virtual void answeredTwice(const std::string& callbackId) = 0;
};

class PluginCall {
 public:
  PluginCall(std::string callbackId, std::string methodName, json options, std::shared_ptr<CallResponder> responder);

  const std::string& callbackId() const { return callbackId_; }
  const std::string& methodName() const { return methodName_; }
  const json& options() const { return options_; }

  // Typed getters: none when the key is missing or its value is not of the type. Booleans are not
  // numbers; the integer getter takes integral numbers only.
  std::optional<std::string> getString(const std::string& key) const;
  std::optional<bool> getBool(const std::string& key) const;
  std::optional<std::int64_t> getInt(const std::string& key) const;
  std::optional<double> getDouble(const std::string& key) const;
  std::optional<float> getFloat(const std::string& key) const;
  std::optional<json> getObject(const std::string& key) const;
  std::optional<json> getArray(const std::string& key) const;
  // An array whose members are all strings; none when any member is not a string.
  std::optional<std::vector<std::string>> getStringArray(const std::string& key) const;

  void resolve();
  void resolve(const json& data);
  void reject(const std::string& message, std::optional<std::string> code = std::nullopt, ErrorPtr error = nullptr,
              std::optional<json> data = std::nullopt);

  bool isAnswered() const { return answered_.load(); }

 private:
  void answer(CallAnswer a);
  const json* find(const std::string& key) const;

  std::string callbackId_;
  std::string methodName_;
  json options_;
  std::shared_ptr<CallResponder> responder_;
  std::atomic<bool> answered_{false};
};

using CallPtr = std::shared_ptr<PluginCall>;
