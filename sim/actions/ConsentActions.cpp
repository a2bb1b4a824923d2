// Device actions of the consent SDK (consent.*) and its autopilot.
#include "platform/consent/ConsentControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"

namespace {

// The list is checked first because front() on an empty one is undefined. The id is returned by
// value, so it outlives the local list. The front entry counts as the oldest, so two waiting
// updates are ended in turn by two lines.
std::uint64_t oldestUpdate() {
  const auto updates = ConsentControl::pendingUpdates();
  if (updates.empty()) throw ScenarioError("no consent update waiting");
  return updates.front().id;
}

// Works as oldestUpdate does, for forms; its error tells the scenario that it closed or failed a
// form before one came up.
std::uint64_t oldestForm() {
  const auto forms = ConsentControl::forms();
  if (forms.empty()) throw ScenarioError("no consent form on screen");
  return forms.front().id;
}

}  // namespace

void addConsentActions(ActionTable& table) {
  table.add(DeviceAction{
      "consent.setStatus",
      "consentStatus (integer, optional: 0 unknown, 1 required, 2 not required, 3 obtained), formStatus (integer, optional: 1 available), "
      "canRequestAds (boolean, optional), privacyOptionsRequirementStatus (integer, optional: 1 required, 2 not required)",
      "sets what the consent information holds, as the consent server would; fields left out stay",
      [](Device&, const json& line) {
        // Starts from a copy of the present values and replaces those the line names. With
        // consentStatus 1 and formStatus 1, a line with only consentStatus 3 leaves 3 and 1.
        auto statuses = ConsentControl::statuses();
        statuses.consentStatus = optionalInteger(line, "consentStatus").value_or(statuses.consentStatus);
        statuses.formStatus = optionalInteger(line, "formStatus").value_or(statuses.formStatus);
        // Asked for with contains() first, because requiredBool treats the field as one that must
        // be there.
        if (line.contains("canRequestAds")) statuses.canRequestAds = requiredBool(line, "canRequestAds");
        statuses.privacyOptionsRequirementStatus =
            optionalInteger(line, "privacyOptionsRequirementStatus").value_or(statuses.privacyOptionsRequirementStatus);
        // Stored in one call after every field has been read, so a line that throws halfway
        // changes none of them.
        ConsentControl::setStatuses(statuses);
      }});
  table.add(DeviceAction{"consent.updateSucceeds", "", "the oldest consent update waiting ends well",
                         [](Device&, const json&) { ConsentControl::updateSucceeds(oldestUpdate()); }});
  table.add(DeviceAction{"consent.updateFails", "code (integer, optional, default 1), message (string)",
                         "the oldest consent update waiting fails with that error",
                         [](Device&, const json& line) {
                           // Code and message are read before the update is looked up, so a line
                           // without its message is reported as such even when no update is
                           // waiting.
                           const auto code = optionalInteger(line, "code").value_or(1);
                           const auto message = requiredString(line, "message");
                           ConsentControl::updateFails(oldestUpdate(), static_cast<long>(code), message);
                         }});
  table.add(DeviceAction{"consent.dismissForm", "",
                         "the user closes the oldest consent form on screen (a screen line); closing the consent form gives consent",
                         [](Device&, const json&) { ConsentControl::dismissForm(oldestForm()); }});
  table.add(DeviceAction{"consent.failForm", "code (integer, optional, default 1), message (string)",
                         "the oldest consent form on screen fails with that error and leaves the screen",
                         [](Device&, const json& line) {
                           // Same order as for a failed update: the line's own fields first, then
                           // the form.
                           const auto code = optionalInteger(line, "code").value_or(1);
                           const auto message = requiredString(line, "message");
                           ConsentControl::failForm(oldestForm(), static_cast<long>(code), message);
                         }});

  table.addAutopilot(DeviceAutopilot{
      "consent", "a consent update ends well 1 second after it starts; the user closes a form 2 seconds after it comes on screen",
      [](Device& device) {
        // One observer for updates and one for forms, each scheduling under the "consent" name.
        // The device is held by reference and must outlive them both.
        ConsentControl::setObservers(
            [&device](const PendingConsentUpdate& update) {
              // The id is copied because the function runs a second later, when the update passed
              // in may be gone. It names that one update, so with two started at 0 s and 0.5 s,
              // each ends at its own time, 1 s and 1.5 s.
              device.scheduleAutopilot("consent", seconds(1), [id = update.id] { ConsentControl::updateSucceeds(id); });
            },
            [&device](const ConsentFormOnScreen& form) {
              // Goes by the form's own id and not through oldestForm(), which would throw if the
              // scenario had already closed the form.
              device.scheduleAutopilot("consent", seconds(2), [id = form.id] { ConsentControl::dismissForm(id); });
            });
      }});
}
