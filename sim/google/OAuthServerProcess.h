#pragma once
// The project's local OAuth server (vostrane_oauth_server) run as a child process: started from
// the build's bin folder, ready once it has printed its port, and stopped (its standard input
// closed, then waited for) when this object goes. Its test CA certificate lives in a temporary
// folder removed with it.
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class OAuthServerProcess {
 public:
  // Throws std::runtime_error saying what went wrong when the program cannot be started or does
  // not become ready. The options are passed on to the server after its CA file, e.g. its test knobs.
  explicit OAuthServerProcess(const std::string& program, std::vector<std::string> options = {});
  ~OAuthServerProcess();
  OAuthServerProcess(const OAuthServerProcess&) = delete;
  OAuthServerProcess& operator=(const OAuthServerProcess&) = delete;

  // The server program next to the running executable.
  static std::string programBesideExecutable();

  int port() const { return port_; }
  // Sends the device's connections to Google's two hosts (port 443) here and, when asked, trusts
  // this server's test CA; without that trust every HTTPS load here fails its certificate check.
  void serveGoogleHosts(bool trustCertificateAuthority) const;
  const std::string& certificateAuthorityFile() const { return caFile_; }

 private:
  void start(const std::string& program, std::vector<std::string> options);
  void stop();

  pid_t pid_ = -1;
  int input_ = -1;  // the child's standard input
  int port_ = 0;
  std::string folder_;
  std::string caFile_;
};
