/*
 * Keeps the statuses, waiting updates and open forms behind one mutex and hands out copies, so no
 * caller touches the stored lists unlocked. An entry goes in with its completion, can be listed
 * while it waits, and leaves through a take by id, which hands the completion to whoever ends it.
 * Updates and forms draw ids from one counter: a first update gets 1, a form after it 2.
 */
#include "platform/consent/ConsentState.h"

#include "platform/PlatformContext.h"
#include "platform/foundation/TakeFirst.h"

namespace {

// Takes the entry with that id out of the list; none when it is not there.
template <class Entry>
std::optional<Entry> takeById(std::vector<Entry>& entries, std::uint64_t id) {
  return takeFirst(entries, [&](const Entry& e) { return e.id == id; });
}

}  // namespace

ConsentState& ConsentState::shared() { return PlatformContext::current().service<ConsentState>(); }

ConsentStatuses ConsentState::statuses() const {
  std::lock_guard lock(mutex_);
  return statuses_;
}

void ConsentState::setStatuses(const ConsentStatuses& statuses) {
  std::lock_guard lock(mutex_);
  statuses_ = statuses;
}

void ConsentState::reset() {
  std::lock_guard lock(mutex_);
  // Clears the ad permission too, but leaves waiting updates, open forms and observers in place.
  statuses_ = ConsentStatuses{};
  ++resets_;
}

int ConsentState::resets() const {
  std::lock_guard lock(mutex_);
  return resets_;
}

std::uint64_t ConsentState::addUpdate(std::shared_ptr<const ConsentRequestParameters> parameters, Completion completion) {
  Update update;
  std::function<void(const Update&)> observer;
  {
    std::lock_guard lock(mutex_);
    update = Update{nextId_++, std::move(parameters), std::move(completion)};
    updates_.push_back(update);
    // Copied under the lock and called after its release, so the observer may take or list entries
    // without deadlocking on this mutex.
    observer = updateStarted_;
  }
  if (observer) observer(update);
  return update.id;
}

std::optional<ConsentState::Update> ConsentState::takeUpdate(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  return takeById(updates_, id);
}

std::vector<ConsentState::Update> ConsentState::updates() const {
  std::lock_guard lock(mutex_);
  return updates_;
}

std::uint64_t ConsentState::addForm(std::string kind, const std::shared_ptr<UIViewController>& from, Completion completion) {
  Form form;
  std::function<void(const Form&)> observer;
  {
    std::lock_guard lock(mutex_);
    // The view controller is held weakly, so an open form does not keep it alive.
    form = Form{nextId_++, std::move(kind), from, std::move(completion)};
    forms_.push_back(form);
    observer = formShown_;
  }
  if (observer) observer(form);
  return form.id;
}

std::optional<ConsentState::Form> ConsentState::takeForm(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  return takeById(forms_, id);
}

std::vector<ConsentState::Form> ConsentState::forms() const {
  std::lock_guard lock(mutex_);
  return forms_;
}

void ConsentState::setObservers(std::function<void(const Update&)> updateStarted, std::function<void(const Form&)> formShown) {
  std::lock_guard lock(mutex_);
  updateStarted_ = std::move(updateStarted);
  formShown_ = std::move(formShown);
}
