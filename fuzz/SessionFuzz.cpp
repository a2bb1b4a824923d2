// Structure-aware: the input becomes a short session on a freshly booted device running the app:
// calls of every script method of every plugin the bridge has, with generated options (right and
// wrong types, missing keys, NaN and infinities, huge and negative numbers, blank and very long
// strings, deep objects), interleaved with device actions, waits, odd scenario lines and the
// runtime releasing the ads plugin. After the device is torn down its transcript must hold no call
// answered twice, only JSON lines, and the end line last.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "tests/reliability/AppSession.h"
#include "tests/reliability/TranscriptFaults.h"

namespace {

constexpr int kMaxSteps = 40;
constexpr int kMaxDepth = 100;  // as deep as a scenario line may nest

// Keys the plugins read, keys device actions read, and a few no one reads.
const std::vector<std::string> kOptionKeys = {
    "adId", "isTesting", "npa", "adSize", "position", "margin", "muted", "volume", "nonce", "iosClientId",
    "maxAdContentRating", "initializeForTesting", "tagForChildDirectedTreatment", "tagForUnderAgeOfConsent", "testingDevices",
    "testDeviceIdentifiers", "debugGeography", "ssv", "customData", "userId", "feedId", "sessionId", "slotKey", "template",
    "style", "sequence", "placements", "scrollContainer", "visible", "generation", "rect", "clipRect", "x", "y", "width", "height",
    "contentWidth", "contentHeight", "backgroundColor", "headlineFontSize", "", "adid", "\xff"};
const std::vector<std::string> kFieldKeys = {
    "adUnitId", "format", "network", "responseId", "responseInfo", "code", "message", "value", "currency", "precision", "type",
    "amount", "on", "area", "status", "when", "key", "scene", "session", "request", "url", "domain", "identityToken",
    "identityTokenBytes", "authorizationCode", "user", "consentStatus", "formStatus", "canRequestAds",
    "privacyOptionsRequirementStatus", "refuse", "unknown", "ad", "load", "headline", "body", "advertiser", "callToAction", "icon",
    "video", "name", "parent", "frame", "contentSize", "zoomScale", "hidden", "steps", "x", "y"};
const std::vector<std::string> kStrings = {
    "", " ", "u1", "u2", "BANNER", "ADAPTIVE_BANNER", "MEDIUM_RECTANGLE", "TOP_CENTER", "BOTTOM_CENTER", "Teen", "General",
    "ca-app-pub-3940256099942544/1033173712", "1234-abcd.apps.googleusercontent.com", "interstitial", "rewarded",
    "rewardedInterstitial", "appOpen", "all", "ads", "banner", "consent", "tracking", "apple", "native", "F", "G", "s1", "a",
    "small", "medium", "#ff0000", "list", "0.0015", "-1", "1e400", "NaN",
    "EUR", "next", "every", "never", "vq_keep_awake", "0", "com.googleusercontent.apps.1234-abcd:/oauth2redirect?state=x&code=y",
    "\xc3\x28", "%00", "null"};
// Actions left out: those that reach the network or files, or run script that could never end.
const std::set<std::string> kLeftOut = {"net.startOAuthServer", "net.trustCA", "net.mapHost", "web.follow", "page.evaluate"};

template <class T>
const T& pick(FuzzedDataProvider& in, const std::vector<T>& from) {
  return from[in.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
}

json number(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 12)) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -std::numeric_limits<double>::infinity();
    case 3: return std::numeric_limits<std::int64_t>::min();
    case 4: return std::numeric_limits<std::int64_t>::max();
    case 5: return std::numeric_limits<std::uint64_t>::max();
    case 6: return -0.0;
    case 7: return 1e308;
    case 8: return std::numeric_limits<double>::denorm_min();
    case 9: return 0.5;
    case 10: return in.ConsumeFloatingPoint<double>();
    default: return in.ConsumeIntegralInRange<std::int64_t>(-3, 5);
  }
}

json value(FuzzedDataProvider& in, int depth) {
  switch (in.ConsumeIntegralInRange(0, 10)) {
    case 0: return nullptr;
    case 1: return in.ConsumeBool();
    case 2:
    case 3: return number(in);
    case 4:
    case 5: return pick(in, kStrings);
    case 6: return std::string(in.ConsumeIntegralInRange<std::size_t>(1000, 20000), in.ConsumeBool() ? 'a' : ' ');
    case 7: return in.ConsumeRandomLengthString(40);
    case 8: {
      json array = json::array();
      if (depth < kMaxDepth)
        for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) array.push_back(value(in, depth + 1));
      return array;
    }
    case 9: {
      json object = json::object();
      if (depth < kMaxDepth)
        for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) object[pick(in, kOptionKeys)] = value(in, depth + 1);
      return object;
    }
    default: {
      // Deep nesting around a value.
      const int levels = in.ConsumeIntegralInRange(1, kMaxDepth - depth > 1 ? kMaxDepth - depth - 1 : 1);
      json nested = value(in, kMaxDepth);
      for (int i = 0; i < levels; ++i) nested = in.ConsumeBool() ? json::array({nested}) : json{{"customData", nested}};
      return nested;
    }
  }
}

json fields(FuzzedDataProvider& in, const std::vector<std::string>& keys) {
  json object = json::object();
  for (int n = in.ConsumeIntegralInRange(0, 5); n > 0; --n) object[pick(in, keys)] = value(in, 1);
  return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<std::string> transcript;
  {
    AppSession session;
    std::vector<std::pair<std::string, std::string>> methods;
    for (const auto& plugin : session.device().bridge()->plugins())
      for (const auto& method : plugin->pluginMethods()) methods.emplace_back(plugin->jsName(), method.name);
    std::vector<std::string> actions;
    for (const DeviceAction* action : session.actions().all())
      if (!kLeftOut.count(action->name)) actions.push_back(action->name);

    int calls = 0;
    for (int step = 0; step < kMaxSteps && in.remaining_bytes() > 0; ++step) {
      switch (in.ConsumeIntegralInRange(0, 11)) {
        case 0: case 1: case 2: case 3: case 4: {
          auto [plugin, method] = pick(in, methods);
          if (in.ConsumeProbability<float>() < 0.05f) method = in.ConsumeRandomLengthString(12);
          session.call(plugin, method, "c" + std::to_string(++calls), fields(in, kOptionKeys));
          break;
        }
        case 5: case 6: case 7: {
          json line = fields(in, kFieldKeys);
          line["device"] = pick(in, actions);
          session.line(line);
          break;
        }
        case 8: case 9: {
          static const double kWaits[] = {0, 0.25, 1, 2, 3, 5, 10};
          session.line(json{{"wait", in.PickValueInArray(kWaits)}});
          break;
        }
        case 10:
          session.rawLine(in.ConsumeRandomLengthString(200));
          break;
        default:
          session.releaseAdsPlugin();
          break;
      }
    }
    session.tearDown();
    transcript = session.lines();
  }
  std::string faults;
  for (const auto& fault : transcriptFaults(transcript)) faults += "\n  " + fault;
  fuzzCheck(faults.empty(), "the transcript:" + faults);
  return 0;
}
