/*
 * Splits a command text into arguments, starts a program from such a list and collects its exit
 * status. Start_Process hands back a pid for one of the waiting functions; a wait that sees the
 * process end also reaps it, so that pid must not be waited for again. A failed start comes back
 * as an errno value in the result, which System_Error_Message turns into text.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

int status_to_code(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by SIGKILL (9) gives 137; a child that itself exits with 137 looks the same.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// posix_spawn objects released on every path out of Start_Process.
struct TSpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  TSpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~TSpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  TSpawnSetup(const TSpawnSetup&) = delete;
  TSpawnSetup& operator=(const TSpawnSetup&) = delete;
};

}  // namespace

std::vector<std::string> Split_Command_Line(std::string_view command_line) {
  std::vector<std::string> arguments;
  std::string current;
  bool in_argument = false;
  bool quoted = false;
  for (size_t i = 0; i < command_line.size(); ++i) {
    const char c = command_line[i];
    if (c == '"') {
      in_argument = true;
      // Inside quotes a doubled quote adds one and skips its partner: "a""b" gives a"b. Outside
      // quotes, "" opens and closes at once, and in_argument alone keeps the empty argument.
      if (quoted && i + 1 < command_line.size() && command_line[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (is_blank(c) && !quoted) {
      if (in_argument) arguments.push_back(std::move(current));
      // A moved-from string has unspecified contents, so it is cleared before the next argument.
      current.clear();
      in_argument = false;
    } else {
      current += c;
      in_argument = true;
    }
  }
  // An unclosed quote is no error: the rest of the text, blanks included, becomes the last
  // argument.
  if (in_argument) arguments.push_back(std::move(current));
  return arguments;
}

TSpawnResult Start_Process(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  TSpawnResult result;
  if (arguments.empty() || arguments.front().empty()) {
    result.error = ENOENT;
    return result;
  }
  TSpawnSetup setup;
  if (!folder.empty()) {
    if (int rc = posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str())) {
      result.error = rc;
      return result;
    }
  }
  // The child gets no handle of ours beyond the three standard ones.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  // Signal masks and ignored signals of this process must not leak into the child.
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&setup.attributes, &signals);
  sigfillset(&signals);
  // The action of SIGKILL and SIGSTOP cannot be changed, so they stay out of the set that is reset
  // to default.
  sigdelset(&signals, SIGKILL);
  sigdelset(&signals, SIGSTOP);
  posix_spawnattr_setsigdefault(&setup.attributes, &signals);
  // Without these flags the spawn ignores both signal sets.
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // The pointers borrow from arguments, which must stay unchanged until the spawn returns.
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const bool search_path = arguments.front().find('/') == std::string::npos;
  pid_t pid = -1;
  const int rc = search_path ? posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ)
                             : posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
  if (rc != 0) {
    result.error = rc;
    return result;
  }
  result.pid = pid;
  return result;
}

int Wait_Process(pid_t pid) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) return status_to_code(status);
    // A signal handled during the wait only interrupts it; other errors, such as no such child,
    // end it.
    if (errno != EINTR) return -1;
  }
}

std::optional<int> Wait_Process_For(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return status_to_code(status);
    if (done < 0 && errno != EINTR) return -1;
    // Checked after the poll, so a timeout of zero still looks once; the sleep can overrun the
    // deadline by about 10 ms.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Reap_In_Background(pid_t pid) {
  std::thread([pid] { Wait_Process(pid); }).detach();
}

std::string System_Error_Message(int error) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return text ? std::string(text) : std::string();
}

}  // namespace platform
