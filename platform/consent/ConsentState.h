#pragma once
// The consent SDK's own state, inside the platform: the stored statuses, the updates waiting for
// the consent server, and the forms on screen. The API face and the control face share it.
// Thread-safe; observers run on the thread that made the change, under no lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/consent/ConsentRequestParameters.h"
#include "platform/consent/ConsentStatuses.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/UIViewController.h"

class ConsentState {
 public:
  using Completion = std::function<void(ErrorPtr)>;
  struct Update {
    std::uint64_t id = 0;
    std::shared_ptr<const ConsentRequestParameters> parameters;
    Completion completion;
  };
  struct Form {
    std::uint64_t id = 0;
    std::string kind;  // "consent" or "privacyOptions"
    std::weak_ptr<UIViewController> from;
    Completion completion;
  };

  static ConsentState& shared();

  ConsentStatuses statuses() const;
  void setStatuses(const ConsentStatuses& statuses);
  // Back to unknown, as after a fresh install.
  void reset();
  int resets() const;

  std::uint64_t addUpdate(std::shared_ptr<const ConsentRequestParameters> parameters, Completion completion);
  std::optional<Update> takeUpdate(std::uint64_t id);
  std::vector<Update> updates() const;

  std::uint64_t addForm(std::string kind, const std::shared_ptr<UIViewController>& from, Completion completion);
  std::optional<Form> takeForm(std::uint64_t id);
  std::vector<Form> forms() const;

  void setObservers(std::function<void(const Update&)> updateStarted, std::function<void(const Form&)> formShown);

 private:
  mutable std::mutex mutex_;
  ConsentStatuses statuses_;
  int resets_ = 0;
  std::uint64_t nextId_ = 1;
  std::vector<Update> updates_;
  std::vector<Form> forms_;
  std::function<void(const Update&)> updateStarted_;
  std::function<void(const Form&)> formShown_;
};
