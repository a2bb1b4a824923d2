#include "sim/google/OAuthServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/foundation/NSURLSessionControl.h"

extern char** environ;

namespace {

// Reads the child's first line, waiting at most the timeout for it.
std::string readLine(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  // One deadline covers the whole line, so a child that sends a character now and then cannot
  // stretch the wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("the OAuth server did not get ready in time");
    pollfd pfd{fd, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline test, which decides whether to
    // wait on.
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
    char c;
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) throw std::runtime_error("the OAuth server stopped before it was ready");
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

std::string OAuthServerProcess::programBesideExecutable() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vostrane_oauth_server").string();
}

OAuthServerProcess::OAuthServerProcess(const std::string& program, std::vector<std::string> options) {
  char folder[] = "/tmp/vostrane-oauth-XXXXXX";
  if (!mkdtemp(folder)) throw std::runtime_error(std::string("cannot make a temporary folder: ") + std::strerror(errno));
  folder_ = folder;
  caFile_ = folder_ + "/ca.pem";
  try {
    start(program, std::move(options));
  } catch (...) {
    stop();
    throw;
  }
}

OAuthServerProcess::~OAuthServerProcess() { stop(); }

void OAuthServerProcess::start(const std::string& program, std::vector<std::string> options) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  input_ = in[1];
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    throw std::runtime_error("pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<std::string> args{program, "--ca-out", caFile_};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(out[0]);
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
  }
  std::string line;
  try {
    line = readLine(out[0], std::chrono::seconds(10));
  } catch (...) {
    close(out[0]);
    throw;
  }
  close(out[0]);  // the server prints nothing more
  const std::string prefix = "listening 127.0.0.1:";
  if (line.rfind(prefix, 0) != 0) throw std::runtime_error("the OAuth server said \"" + line + "\" instead of its port");
  port_ = std::atoi(line.c_str() + prefix.size());
}

void OAuthServerProcess::stop() {
  if (input_ >= 0) close(input_);  // the server stops when its input closes
  input_ = -1;
  if (pid_ > 0) {
    int status = 0;
    bool ended = false;
    // Up to 100 checks 20 ms apart give the child about two seconds to leave by itself before it
    // is killed.
    for (int i = 0; i < 100 && !ended; ++i) {
      ended = waitpid(pid_, &status, WNOHANG) != 0;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
  std::error_code ignored;
  // The overload with an error code does not throw on a file system error, which matters in a
  // destructor.
  std::filesystem::remove_all(folder_, ignored);
}

void OAuthServerProcess::serveGoogleHosts(bool trustCertificateAuthority) const {
  for (const char* host : {"accounts.google.com", "oauth2.googleapis.com"}) NSURLSessionControl::mapHost(host, 443, "127.0.0.1", port_);
  if (trustCertificateAuthority && !NSURLSessionControl::trustCertificateAuthorityFile(caFile_))
    throw std::runtime_error("cannot read the OAuth server's CA certificate " + caFile_);
}
