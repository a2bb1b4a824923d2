#pragma once
// One line of a scenario, read into what it asks the device to do.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/JSON.h"
#include "platform/runtime/CallingThread.h"

struct DeviceAction;

struct ScenarioLine {
  struct Skip {};  // blank, or a comment
  struct Call {    // the page calls Plugin.method
    std::string plugin;
    std::string method;
    std::string id;
    json options;
    std::size_t scene = 0;  // which window scene's bridge, in the order they connected
    CallingThread thread = CallingThread::Runtime;
  };
  struct Calls {  // the page makes several calls before the device runs
    std::vector<Call> calls;
  };
  struct Wait {  // device time passes
    Duration duration;
  };
  struct Action {  // the user or the platform acts
    const DeviceAction* action;
    json fields;  // the whole line: the action reads its own fields
  };
  struct Bad {  // reported as an error line; the run goes on
    std::string message;
  };

  std::size_t number = 0;  // from 1
  std::variant<Skip, Call, Calls, Wait, Action, Bad> what;
};
