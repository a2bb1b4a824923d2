// A URL's query items and the Google sign-in's reading of its callback URL, on any text: parsing
// never fails badly, items set on components read back as they were, and a callback URL gives its
// code only when its state is the flow's.
#include <cstdint>
#include <string>

#include "app/VostraneSignInPlugin.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLComponents.h"

namespace {

const std::string kState = "fuzz-state";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (const auto components = NSURLComponents::componentsWithString(text)) {
    (void)components->host();
    (void)components->path();
    (void)components->URL();
    fuzzCheck(NSURLComponents::componentsWithString(components->string()).has_value(), "components that do not parse again");
    if (const auto items = components->queryItems()) {
      // The items, written by the components and read again, are the same items.
      NSURLComponents written;
      written.setQueryItems(*items);
      const auto again = NSURLComponents::componentsWithString("x:?" + written.percentEncodedQuery().value_or(""));
      fuzzCheck(again.has_value(), "query items written into a query that does not parse");
      const auto reread = again->queryItems().value_or(std::vector<NSURLQueryItem>{});
      fuzzCheck(reread.size() == items->size() || (items->empty() && reread.size() <= 1), "query items lost or added");
      for (std::size_t i = 0; i < items->size() && i < reread.size(); ++i)
        fuzzCheck(reread[i].name == (*items)[i].name && reread[i].value == (*items)[i].value, "a query item changed on its way");
    }
  }

  if (const auto url = NSURL::URLWithString(text)) {
    (void)VostraneSignInPlugin::errorParameter(*url);
    if (const auto code = VostraneSignInPlugin::authorizationCode(*url, kState)) {
      const auto items = NSURLComponents::componentsWithURLResolvingAgainstBaseURL(*url, false)->queryItems();
      fuzzCheck(items.has_value(), "a code from a URL without a query");
      bool stateSeen = false;
      for (const auto& item : *items) {
        if (item.name != "state") continue;
        fuzzCheck(item.value == kState, "a code taken with another flow's state");
        stateSeen = true;
        break;
      }
      fuzzCheck(stateSeen, "a code taken without a state");
    }
  }
  return 0;
}
