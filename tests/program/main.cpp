#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/program/ov_application.h"

namespace {

// An X server of this test's own, with a fixed screen, so that runs do not
// depend on the display of whoever starts them and do not meet each other.
// -displayfd lets the server pick a free display and tell its number.
class TXServer {
 public:
  bool Start() {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return false;
    m_pid = ::fork();
    if (m_pid < 0) return false;
    if (m_pid == 0) {
      ::close(pipe_ends[0]);
      const std::string fd = std::to_string(pipe_ends[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipe_ends[1]);
    std::string number;
    pollfd waiting{pipe_ends[0], POLLIN, 0};
    char c = 0;
    while (::poll(&waiting, 1, 10000) > 0 && ::read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipe_ends[0]);
    if (number.empty()) {
      Stop();
      return false;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  void Stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
  ~TXServer() { Stop(); }

 private:
  pid_t m_pid = -1;
};

bool listing_only(int argc, char** argv) {
  for (int k = 1; k < argc; ++k)
    if (std::strcmp(argv[k], "--gtest_list_tests") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // CTest lists the tests at build time, where no display is needed.
  if (listing_only(argc, argv)) return RUN_ALL_TESTS();
  // The application object looks for its runtime folder when it is made;
  // each test's account brings its own later.
  char runtime[] = "/tmp/ov_program_runtime_XXXXXX";
  if (::mkdtemp(runtime)) ::setenv("XDG_RUNTIME_DIR", runtime, 1);
  TXServer server;
  if (server.Start())
    ::unsetenv("QT_QPA_PLATFORM");
  else if (!std::getenv("DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int result = 0;
  {
    TOvApplication application(argc, argv);
    result = RUN_ALL_TESTS();
  }
  ::rmdir(runtime);
  return result;
}
