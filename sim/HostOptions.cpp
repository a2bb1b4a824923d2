#include "sim/HostOptions.h"

Clock::Kind HostOptions::clockFor(bool inputIsTerminal) const {
  if (clock) return *clock;
  // For example, a terminal without --scenario gives the real clock, but a terminal with
  // --scenario gives the virtual one.
  return !scenario && inputIsTerminal ? Clock::Kind::Real : Clock::Kind::Virtual;
}

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& args, std::string& error) {
  HostOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto fail = [&error](std::string message) -> std::optional<HostOptions> {
      error = std::move(message);
      return std::nullopt;
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--pretty") {
      options.pretty = true;
    } else if (arg == "--platform-lines") {
      options.platformLines = true;
    } else if (arg == "--scenario" || arg == "--transcript") {
      std::optional<std::string>& target = arg == "--scenario" ? options.scenario : options.transcript;
      if (target) return fail(arg + " is given twice");
      target = next();
      if (!target || target->empty()) return fail(arg + " needs a file name");
    } else if (arg == "--clock") {
      if (options.clock) return fail("--clock is given twice");
      auto kind = next();
      if (kind == "virtual")
        options.clock = Clock::Kind::Virtual;
      else if (kind == "real")
        options.clock = Clock::Kind::Real;
      else
        return fail("--clock needs virtual or real" + (kind ? ", not \"" + *kind + "\"" : std::string()));
    } else if (arg.rfind("-", 0) == 0) {
      return fail("unknown option \"" + arg + "\"");
    } else {
      return fail("unexpected argument \"" + arg + "\" (a scenario file goes after --scenario)");
    }
  }
  return options;
}

std::string HostOptions::usage() {
  return "usage: vostrane [--scenario FILE] [--transcript FILE] [--clock virtual|real] [--pretty] [--platform-lines] [--help]";
}
