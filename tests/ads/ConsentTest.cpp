// Consent: the consent-information update and its statuses, the consent and privacy-options
// forms, the reset, and the cases where the plugin or the root view controller is missing.
#include <gtest/gtest.h>

#include "platform/consent/ConsentControl.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

// Checks each consent call from the page to its answer, with ConsentControl acting as the consent
// server and as the user in front of a form. An update or a shown form leaves its call unanswered
// until the test succeeds, fails or dismisses it and then runs the main queue. The statuses are
// one shared state that updates, forms and resets work on, so a test sets them before the moment
// they are read. No initialize call is needed for any of this.
class ConsentTest : public AdsTest {
 protected:
  // The id of the only update waiting for the consent server.
  std::uint64_t onlyPendingUpdate() const {
    // Ids are handed out per request, so a test asks for the current one. With nothing pending the
    // check fails and 0 is returned, which spares the test a read from an empty list.
    auto updates = ConsentControl::pendingUpdates();
    EXPECT_EQ(updates.size(), 1u);
    return updates.empty() ? 0 : updates.front().id;
  }
  std::uint64_t onlyForm() const {
    // A form that was dismissed or failed leaves the list, so a test can show a second one and
    // still find exactly one here.
    auto forms = ConsentControl::forms();
    EXPECT_EQ(forms.size(), 1u);
    return forms.empty() ? 0 : forms.front().id;
  }
};

TEST_F(ConsentTest, UpdateWithoutOptionsSendsTheDefaultsWithDebugSettingsAttached) {
  call("r", "requestConsentInfo");
  const auto updates = ConsentControl::pendingUpdates();
  ASSERT_EQ(updates.size(), 1u);
  const auto& parameters = *updates.front().parameters;
  // The settings object is attached even when the page gives no debug option, with geography 0 and
  // no devices.
  ASSERT_TRUE(parameters.debugSettings);
  EXPECT_EQ(parameters.debugSettings->geography, 0);
  EXPECT_TRUE(parameters.debugSettings->testDeviceIdentifiers.empty());
  EXPECT_FALSE(parameters.tagForUnderAgeOfConsent);
  EXPECT_FALSE(answered("r"));  // held until the consent server answers
}

TEST_F(ConsentTest, UpdatePassesGeographyTagAndOnlyTheStringDeviceIdentifiersInOrder) {
  // The number 7 among the identifiers is dropped without failing the call, and d1 and d2 keep
  // their order.
  call("r", "requestConsentInfo",
       {{"debugGeography", 1}, {"testDeviceIdentifiers", json::array({"d1", 7, "d2"})}, {"tagForUnderAgeOfConsent", true}});
  const auto parameters = ConsentControl::pendingUpdates().at(0).parameters;
  EXPECT_EQ(parameters->debugSettings->geography, 1);
  EXPECT_EQ(parameters->debugSettings->testDeviceIdentifiers, (std::vector<std::string>{"d1", "d2"}));
  EXPECT_TRUE(parameters->tagForUnderAgeOfConsent);
}

TEST_F(ConsentTest, UpdateReportsTheStatusTextsOfTheSharedConsentInformation) {
  struct Case {
    ConsentStatuses statuses;
    json result;
  };
  // The four values are consent status, form status, whether ads may be requested, and
  // privacy-options requirement. Form status 1 alone counts as available. Numbers without a text
  // of their own, such as 9 or 7, become UNKNOWN.
  const std::vector<Case> cases = {
      {{1, 1, false, 1}, {{"status", "REQUIRED"}, {"isConsentFormAvailable", true}, {"canRequestAds", false}, {"privacyOptionsRequirementStatus", "REQUIRED"}}},
      {{2, 2, true, 2}, {{"status", "NOT_REQUIRED"}, {"isConsentFormAvailable", false}, {"canRequestAds", true}, {"privacyOptionsRequirementStatus", "NOT_REQUIRED"}}},
      {{3, 1, true, 1}, {{"status", "OBTAINED"}, {"isConsentFormAvailable", true}, {"canRequestAds", true}, {"privacyOptionsRequirementStatus", "REQUIRED"}}},
      {{0, 0, false, 0}, {{"status", "UNKNOWN"}, {"isConsentFormAvailable", false}, {"canRequestAds", false}, {"privacyOptionsRequirementStatus", "UNKNOWN"}}},
      {{9, 5, false, 7}, {{"status", "UNKNOWN"}, {"isConsentFormAvailable", false}, {"canRequestAds", false}, {"privacyOptionsRequirementStatus", "UNKNOWN"}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Answers are looked up by call id, so each case needs a fresh one.
    const std::string id = "r" + std::to_string(n++);
    call(id, "requestConsentInfo");
    // Set while the update is already pending: the result must show the statuses as they are when
    // the server answers, not when the page asked.
    ConsentControl::setStatuses(c.statuses);
    ASSERT_TRUE(ConsentControl::updateSucceeds(onlyPendingUpdate()));
    run();
    EXPECT_EQ(resolved(id), c.result) << c.result;
    // Resolved with the keys in the documented order.
    EXPECT_EQ(answer(id)->data->dump(), c.result.dump());
  }
}

TEST_F(ConsentTest, FailedUpdateRejectsWithoutTheErrorsOwnText) {
  call("r", "requestConsentInfo");
  // Neither the code 5 nor this text may reach the page. The rejection has a fixed message and
  // leaves code and error empty.
  ASSERT_TRUE(ConsentControl::updateFails(onlyPendingUpdate(), 5, "Network unreachable"));
  run();
  const auto a = answer("r");
  ASSERT_TRUE(a);
  EXPECT_EQ(rejected("r"), "Request consent info failed");
  EXPECT_FALSE(a->code);
  EXPECT_FALSE(a->error);
}

TEST_F(ConsentTest, ConsentFormIsShownWhenRequiredAndResolvesWithTheNewStatusesAfterTheUserCloses) {
  // Consent required and a form available: both are needed for the form to appear.
  ConsentControl::setStatuses({1, 1, false, 1});
  call("f", "showConsentForm");
  const auto form = ConsentControl::forms();
  ASSERT_EQ(form.size(), 1u);
  EXPECT_EQ(form[0].kind, "consent");
  EXPECT_EQ(form[0].from, root);
  // The call stays open for as long as the user has the form on screen.
  EXPECT_FALSE(answered("f"));
  EXPECT_EQ(lines("screen").at(0)["screen"]["consentForm"], "consent");

  ASSERT_TRUE(ConsentControl::dismissForm(form[0].id));
  run();
  // Closing the form moved the status from 1 to 3 and allowed ads, so the statuses are read after
  // the dismissal. Unlike the update's result, this one has no isConsentFormAvailable.
  EXPECT_EQ(resolved("f"), (json{{"status", "OBTAINED"}, {"canRequestAds", true}, {"privacyOptionsRequirementStatus", "REQUIRED"}}));
  EXPECT_EQ(lines("screen").at(1)["screen"]["shown"], false);
}

TEST_F(ConsentTest, ConsentFormNotNeededResolvesWithTheStatusesWithoutShowingAnything) {
  // A form is available, but status 2 means that consent is not required, so the call resolves at
  // once.
  ConsentControl::setStatuses({2, 1, true, 2});
  call("f", "showConsentForm");
  EXPECT_TRUE(ConsentControl::forms().empty());
  EXPECT_TRUE(lines("screen").empty());
  EXPECT_EQ(resolved("f"), (json{{"status", "NOT_REQUIRED"}, {"canRequestAds", true}, {"privacyOptionsRequirementStatus", "NOT_REQUIRED"}}));
}

TEST_F(ConsentTest, ConsentFormUnavailableRejectsEvenWhenConsentIsRequired) {
  // Availability is tested before need: with consent required, each of these form statuses still
  // rejects.
  for (std::int64_t formStatus : {0, 2, 3}) {
    ConsentControl::setStatuses({1, formStatus, false, 1});
    const std::string id = "f" + std::to_string(formStatus);
    call(id, "showConsentForm");
    EXPECT_EQ(rejected(id), "Consent Form not available");
  }
  EXPECT_TRUE(ConsentControl::forms().empty());
}

TEST_F(ConsentTest, ConsentFormThatFailsRejectsAsAFailedUpdate) {
  ConsentControl::setStatuses({1, 1, false, 1});
  call("f", "showConsentForm");
  ASSERT_TRUE(ConsentControl::failForm(onlyForm(), 2, "Form could not load"));
  run();
  // The same fixed text as for a failed update, so the page cannot tell the two apart by message.
  EXPECT_EQ(rejected("f"), "Request consent info failed");
  // A failed form leaves the status at required, so consent is still outstanding for a later call.
  EXPECT_EQ(ConsentControl::statuses().consentStatus, 1);
}

TEST_F(ConsentTest, PrivacyOptionsFormResolvesWithNoDataOrRejectsWithTheErrorsDescription) {
  // No status is tested before presenting.
  call("p", "showPrivacyOptionsForm");
  // The statuses were never set in this test, and the form is presented all the same.
  const auto forms = ConsentControl::forms();
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].kind, "privacyOptions");
  EXPECT_EQ(forms[0].from, root);
  ASSERT_TRUE(ConsentControl::dismissForm(forms[0].id));
  run();
  const auto a = answer("p");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, CallAnswer::Kind::Resolved);
  // Resolved without any data, which differs from an empty object. The answer is inspected
  // directly because resolved() would turn missing data into a null value.
  EXPECT_FALSE(a->data);

  call("q", "showPrivacyOptionsForm");
  ASSERT_TRUE(ConsentControl::failForm(onlyForm(), 4, "Privacy options are not required"));
  run();
  // Here the error's own description is appended, unlike the consent form, which hides it.
  EXPECT_EQ(rejected("q"), "Failed to show privacy options form: Privacy options are not required");
}

TEST_F(ConsentTest, FormsWithoutARootViewControllerRejectNoViewController) {
  window->setRootViewController(nullptr);
  // These statuses would let the consent form through, so the missing root view controller is what
  // causes the rejection.
  ConsentControl::setStatuses({1, 1, false, 1});
  call("f", "showConsentForm");
  call("p", "showPrivacyOptionsForm");
  EXPECT_EQ(rejected("f"), "No ViewController");
  EXPECT_EQ(rejected("p"), "No ViewController");
  EXPECT_TRUE(ConsentControl::forms().empty());
}

TEST_F(ConsentTest, FormsOfAPluginThatWasNeverLoadedRejectNoViewControllerButTheUpdateStillAnswers) {
  // Built by hand and never registered with the bridge, so its methods are called directly: a
  // dispatched call would go to the registered plugin.
  auto unloaded = std::make_shared<AdMobPlugin>(bridge, "AdMob", "AdMob");
  ConsentControl::setStatuses({1, 1, false, 1});
  auto f = RuntimeControl::makeCall("f", "showConsentForm");
  auto p = RuntimeControl::makeCall("p", "showPrivacyOptionsForm");
  auto r = RuntimeControl::makeCall("r", "requestConsentInfo");
  unloaded->showConsentForm(f);
  unloaded->showPrivacyOptionsForm(p);
  unloaded->requestConsentInfo(r);
  run();
  EXPECT_EQ(rejected("f"), "No ViewController");
  EXPECT_EQ(rejected("p"), "No ViewController");
  // The update needs no view controller, so it reaches the server and is the one request pending.
  ASSERT_TRUE(ConsentControl::updateSucceeds(onlyPendingUpdate()));
  run();
  EXPECT_EQ(resolved("r")["status"], "REQUIRED");
}

TEST_F(ConsentTest, FormFlowOutlivesThePluginAndStillAnswers) {
  ConsentControl::setStatuses({1, 1, false, 1});
  call("f", "showConsentForm");
  const auto formId = onlyForm();
  // Removed while the form is open. The pending call must not depend on the plugin staying
  // registered, or the page would never get its answer.
  bridge->removePlugin("AdMob");
  run();
  ASSERT_TRUE(ConsentControl::dismissForm(formId));
  run();
  EXPECT_EQ(resolved("f")["status"], "OBTAINED");
}

TEST_F(ConsentTest, ResetClearsTheStoredConsentAndResolvesWithNoDataAlsoWhenNothingWasStored) {
  call("a", "resetConsentInfo");
  EXPECT_EQ(ConsentControl::resetCount(), 1);
  // Gives the second reset something to clear: consent obtained and ads allowed.
  ConsentControl::setStatuses({3, 1, true, 1});
  call("b", "resetConsentInfo");
  EXPECT_EQ(ConsentControl::resetCount(), 2);
  // Back to 0, which an update reports as UNKNOWN, and ads may no longer be requested.
  EXPECT_EQ(ConsentControl::statuses().consentStatus, 0);
  EXPECT_FALSE(ConsentControl::statuses().canRequestAds);
  for (const auto& id : {"a", "b"}) {
    const auto a = answer(id);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, CallAnswer::Kind::Resolved);
    EXPECT_FALSE(a->data);
  }
}

}  // namespace
