/*
 * Both sinks write to the current context's recorder, under separate kinds, so log lines and
 * printed lines stay distinguishable.
 */
#include "platform/foundation/SystemLog.h"

#include <string>

#include "platform/PlatformContext.h"

void SystemLog::write(std::string_view line) {
  PlatformContext::current().recorder().record("log", json{{"log", std::string(line)}});
}

void StandardOutput::printLine(std::string_view line) {
  PlatformContext::current().recorder().record("stdout", json{{"stdout", std::string(line)}});
}
