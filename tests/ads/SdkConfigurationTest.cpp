// Starting the SDK with the page's targeting options, tracking authorisation, volume and muting.
#include <gtest/gtest.h>

#include "platform/ads/AdsSdk.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/SystemLog.h"
#include "platform/tracking/TrackingControl.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

// Sends plugin calls by name and checks both the answer and the state that the simulated SDK and
// tracking controls hold afterwards. A call is made under an id, the queues run, and the answer is
// then looked up by that id. The ads settings live in one shared SDK object, so within a test each
// call starts from what the earlier ones left, and many expectations depend on that order. Options
// of the wrong type are skipped by initialize without failing the call, while the volume and
// muting calls reject them. The tracking tests also check when, and on which thread, the answer
// comes.
class SdkConfigurationTest : public AdsTest {
 protected:
  // Returns a reference to the shared configuration itself, so a test sees what the plugin wrote
  // and can change it between two calls.
  AdRequestConfiguration& configuration() { return AdsSdk::sharedInstance().requestConfiguration(); }
  // Collects what has been recorded under "stdout" since the test's context began. Nothing clears
  // it between calls, so sizes taken from it are running totals.
  std::vector<std::string> stdoutLines() const {
    std::vector<std::string> out;
    for (const auto& v : context.recorder().values("stdout")) out.push_back(v.get<std::string>());
    return out;
  }
};

TEST_F(SdkConfigurationTest, InitializeWithoutOptionsStartsTheSdkAndChangesNoSetting) {
  call("init", "initialize");
  EXPECT_EQ(resolved("init"), json::object());
  EXPECT_EQ(AdsControl::startCount(), 1);
  EXPECT_TRUE(configuration().testDeviceIdentifiers().empty());
  EXPECT_FALSE(configuration().tagForChildDirectedTreatment());
  EXPECT_FALSE(configuration().tagForUnderAgeOfConsent());
  EXPECT_FALSE(configuration().maxAdContentRating());
  EXPECT_TRUE(stdoutLines().empty());
}

// The rows run against one configuration, so each expected list depends on the row before it. The
// second and third rows expect d1 and d2 because they must leave the first row's list standing;
// moving a row changes what its neighbours should expect.
TEST_F(SdkConfigurationTest, TestDevicesAreSetOnlyWhenInitializingForTesting) {
  struct Step {
    json options;
    std::vector<std::string> devices;
  };
  const std::vector<Step> steps = {
      {{{"initializeForTesting", true}, {"testingDevices", json::array({"d1", "d2"})}}, {"d1", "d2"}},
      {{{"testingDevices", json::array({"d3"})}}, {"d1", "d2"}},                                 // ignored without the flag
      {{{"initializeForTesting", "yes"}, {"testingDevices", json::array({"d3"})}}, {"d1", "d2"}},  // a string is no boolean
      {{{"initializeForTesting", true}, {"testingDevices", json::array({"d4", 7})}}, {}},        // not all strings: no list
      {{{"initializeForTesting", true}, {"testingDevices", json::array({"d5"})}}, {"d5"}},
      {{{"initializeForTesting", true}}, {}},                                       // without devices: emptied
  };
  int n = 0;
  for (const auto& step : steps) {
    // A fresh id for each step (init0, init1 and so on) keeps resolved() from reading the answer
    // of an earlier step.
    const std::string id = "init" + std::to_string(n++);
    call(id, "initialize", step.options);
    EXPECT_EQ(resolved(id), json::object()) << step.options;
    // Comparing the whole list shows that a new list replaces the old one: after d5 nothing of d1
    // or d2 may remain.
    EXPECT_EQ(configuration().testDeviceIdentifiers(), step.devices) << step.options;
  }
}

TEST_F(SdkConfigurationTest, TagsAreRaisedButNeverLowered) {
  call("a", "initialize", {{"tagForChildDirectedTreatment", true}});
  EXPECT_EQ(configuration().tagForChildDirectedTreatment(), true);
  EXPECT_FALSE(configuration().tagForUnderAgeOfConsent());
  // False does not clear the tag raised by call "a", and the string "true" does not raise the
  // other one, since a real boolean is needed.
  call("b", "initialize", {{"tagForChildDirectedTreatment", false}, {"tagForUnderAgeOfConsent", "true"}});
  EXPECT_EQ(configuration().tagForChildDirectedTreatment(), true);
  EXPECT_FALSE(configuration().tagForUnderAgeOfConsent());
  call("c", "initialize", {{"tagForUnderAgeOfConsent", true}});
  EXPECT_EQ(configuration().tagForUnderAgeOfConsent(), true);
}

// Both the rating and the warnings carry over from row to row. "teen" brings the total to 1, the
// number and the three valid names keep it there, and the empty string, which is a string but no
// known name, makes it 2.
TEST_F(SdkConfigurationTest, RatingMatchesExactlyAndWarnsOnStandardOutputOtherwise) {
  struct Step {
    json rating;
    std::optional<AdContentRating> expected;
    std::size_t warnings;
  };
  const std::vector<Step> steps = {
      {"Teen", AdContentRating::Teen, 0},
      {"teen", AdContentRating::Teen, 1},  // case matters: unchanged, warned
      {5, AdContentRating::Teen, 1},       // not a string: unchanged, silent
      {"General", AdContentRating::General, 1},
      {"ParentalGuidance", AdContentRating::ParentalGuidance, 1},
      {"MatureAudience", AdContentRating::MatureAudience, 1},
      {"", AdContentRating::MatureAudience, 2},
  };
  int n = 0;
  for (const auto& step : steps) {
    const std::string id = "init" + std::to_string(n++);
    // An unusable rating still resolves the call, so the warning line is the visible sign that it
    // was not applied.
    call(id, "initialize", {{"maxAdContentRating", step.rating}});
    EXPECT_EQ(resolved(id), json::object());
    EXPECT_EQ(configuration().maxAdContentRating(), step.expected) << step.rating;
    EXPECT_EQ(stdoutLines().size(), step.warnings) << step.rating;
  }
  EXPECT_EQ(stdoutLines().front(), "maxAdContentRating can't find value");
  // The warnings must go to standard output alone; the system log stays empty.
  EXPECT_TRUE(logLines().empty());
}

TEST_F(SdkConfigurationTest, InitializeTwiceAppliesTheOptionsAndStartsTwice) {
  call("a", "initialize", {{"initializeForTesting", true}, {"testingDevices", json::array({"d1"})}});
  // Both calls carry the same options, so the list is changed in between. Without this step, d1
  // would still be there even if the second call had applied nothing.
  configuration().setTestDeviceIdentifiers({"changed meanwhile"});
  call("b", "initialize", {{"initializeForTesting", true}, {"testingDevices", json::array({"d1"})}});
  EXPECT_EQ(resolved("a"), json::object());
  EXPECT_EQ(resolved("b"), json::object());
  EXPECT_EQ(AdsControl::startCount(), 2);
  EXPECT_EQ(configuration().testDeviceIdentifiers(), (std::vector<std::string>{"d1"}));
}

// The status is set as a raw number to reach values without a name. The low 32 bits of 1ull << 40
// are all zero, so a mapping that narrowed the number first would answer "notDetermined" instead
// of rejecting.
TEST_F(SdkConfigurationTest, TrackingStatusIsMappedToItsName) {
  struct Case {
    std::uint64_t status;
    std::optional<std::string> name;
  };
  const std::vector<Case> cases = {{0, "notDetermined"}, {1, "restricted"}, {2, "denied"}, {3, "authorized"},
                                   {4, std::nullopt},    {1ull << 40, std::nullopt}};
  int n = 0;
  for (const auto& c : cases) {
    TrackingControl::setStatus(c.status);
    const std::string id = "s" + std::to_string(n++);
    call(id, "trackingAuthorizationStatus");
    if (c.name) {
      EXPECT_EQ(resolved(id), (json{{"status", *c.name}})) << c.status;
    } else {
      EXPECT_EQ(rejected(id), "trackingAuthorizationStatus can't get status") << c.status;
      // The rejection carries a message and no separate code.
      EXPECT_FALSE(answer(id)->code);
    }
  }
  EXPECT_EQ(TrackingControl::waitingRequests(), 0u);  // reading never prompts
}

TEST_F(SdkConfigurationTest, TrackingStatusAnswersFromTheMainQueueAlsoWhenCalledThere) {
  DispatchQueue::main().async([] { SystemLog::write("earlier"); });
  // Invokes the bridge directly, without running the queues, so the test can look at the moment
  // between the call and its answer.
  bridge->invoke("AdMob", "trackingAuthorizationStatus", RuntimeControl::makeCall("s", "trackingAuthorizationStatus"));
  EXPECT_FALSE(answered("s"));
  run();
  // The log block was queued before the call, so "log" followed by "answer" shows that the answer
  // waited its turn on the main queue although the caller was already on the main thread.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"log", "answer"}));
  EXPECT_EQ(resolved("s"), (json{{"status", "notDetermined"}}));
}

// Records the thread each answer comes from.
class ThreadNotingResponder : public CallResponder {
 public:
  void answered(const std::string&, const CallAnswer& answer) override {
    onMain = NSThread::isMainThread();
    kind = answer.kind;
    data = answer.data;
    // Counted last: the counter is atomic, so a test that reads 1 from it also sees the kind and
    // data written before it.
    ++answers;
  }
  // A second answer raises the same counter, so an expected count of 1 also proves that the call
  // was answered once.
  void answeredTwice(const std::string&) override { ++answers; }
  // Starts as true so that a check for false can pass only after an answer has come from another
  // thread.
  std::atomic<bool> onMain{true};
  std::atomic<int> answers{0};
  CallAnswer::Kind kind{};
  std::optional<json> data;
};

TEST_F(SdkConfigurationTest, RequestingTrackingResolvesOnceTheUserAnswersWhateverTheAnswer) {
  auto responder = std::make_shared<ThreadNotingResponder>();
  auto request = std::make_shared<PluginCall>("r", "requestTrackingAuthorization", json::object(), responder);
  // Makes the call off the main thread and joins before the queues run, so whatever the call left
  // for the main thread is already waiting there.
  std::thread runtime([&] { bridge->invoke("AdMob", "requestTrackingAuthorization", request); });
  runtime.join();
  run();
  EXPECT_EQ(responder->answers, 0);
  // One waiting request and no answer show that the call stays open while the prompt is up.
  EXPECT_EQ(TrackingControl::waitingRequests(), 1u);
  ASSERT_TRUE(TrackingControl::answer(2));  // the user denies
  run();
  EXPECT_EQ(responder->answers, 1);
  EXPECT_EQ(responder->kind, CallAnswer::Kind::Resolved);
  EXPECT_EQ(responder->data, json::object());
  EXPECT_FALSE(responder->onMain);  // the platform's completion thread answers
  // The request resolved with an empty object although the user denied, so the page has to ask for
  // the status to learn the outcome.
  call("s", "trackingAuthorizationStatus");
  EXPECT_EQ(resolved("s"), (json{{"status", "denied"}}));
  // Once the user has answered, a request is answered at once.
  call("again", "requestTrackingAuthorization");
  EXPECT_EQ(resolved("again"), json::object());
}

// Numbers are clamped, whether written as integers or fractions: 1.5 gives 1 and -0.2 gives 0.
// 1e300 lies beyond the range of a float and must still end at 1. Strings, booleans and null are
// rejected, so true is not taken for 1.
TEST_F(SdkConfigurationTest, VolumeIsClampedToZeroToOne) {
  struct Case {
    json volume;
    std::optional<float> set;
  };
  const std::vector<Case> cases = {
      {0.35, 0.35f}, {1.5, 1.0f}, {-0.2, 0.0f}, {0, 0.0f}, {1, 1.0f}, {1e300, 1.0f}, {-1e300, 0.0f},
      {"0.5", std::nullopt}, {true, std::nullopt}, {nullptr, std::nullopt},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Puts the volume at a value no case asks for. A rejected call must leave 0.77 in place, and
    // an accepted one must visibly move it.
    AdsSdk::sharedInstance().setApplicationVolume(0.77f);
    const std::string id = "v" + std::to_string(n++);
    call(id, "setApplicationVolume", {{"volume", c.volume}});
    if (c.set) {
      EXPECT_EQ(resolved(id), json::object()) << c.volume;
      EXPECT_FLOAT_EQ(AdsControl::applicationVolume(), *c.set) << c.volume;
    } else {
      EXPECT_EQ(rejected(id), "volume property cannot be null") << c.volume;
      EXPECT_FLOAT_EQ(AdsControl::applicationVolume(), 0.77f) << c.volume;
    }
  }
  call("none", "setApplicationVolume");
  EXPECT_EQ(rejected("none"), "volume property cannot be null");
  EXPECT_FALSE(answer("none")->code);
}

TEST_F(SdkConfigurationTest, MutingNeedsABooleanAndWorksBeforeInitialize) {
  call("on", "setApplicationMuted", {{"muted", true}});
  EXPECT_EQ(resolved("on"), json::object());
  EXPECT_TRUE(AdsControl::applicationMuted());
  // Muting is on at this point, so a string "false" read as a boolean would show up as a change to
  // off.
  call("bad", "setApplicationMuted", {{"muted", "false"}});
  EXPECT_EQ(rejected("bad"), "muted property cannot be null");
  EXPECT_TRUE(AdsControl::applicationMuted());
  call("missing", "setApplicationMuted");
  EXPECT_EQ(rejected("missing"), "muted property cannot be null");
  call("off", "setApplicationMuted", {{"muted", false}});
  EXPECT_EQ(resolved("off"), json::object());
  EXPECT_FALSE(AdsControl::applicationMuted());
  // None of the muting calls may start the SDK as a side effect.
  EXPECT_EQ(AdsControl::startCount(), 0);
}

}  // namespace
