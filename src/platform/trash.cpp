/*
 * Moves an item to the trash by a rename, which works only within one file system, so the trash is
 * first chosen to lie on the item's own. The .trashinfo entry is then created, which claims a free
 * name, and only after that is the item renamed into the files folder under the same name. If the
 * rename fails, the entry is removed again.
 */
#include "platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

#include "platform/known_folders.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::optional<dev_t> device_of(const fs::path& p, bool follow = true) {
  struct stat st {};
  if ((follow ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st)) != 0) return std::nullopt;
  return st.st_dev;
}

// The nearest folder upward from p that exists (the home trash may not yet).
fs::path existing_ancestor(fs::path p) {
  while (!p.empty() && !device_of(p)) {
    // The root is its own parent; without this stop the loop would never end there.
    if (p == p.parent_path()) break;
    p = p.parent_path();
  }
  return p;
}

// The mount point holding folder: walk up while the device stays the same.
fs::path mount_top(const fs::path& folder) {
  // With a disk mounted at /mnt/usb, the folder /mnt/usb/a/b climbs to /mnt/usb, because /mnt is
  // on another device.
  const auto dev = device_of(folder);
  fs::path top = folder;
  while (top != top.root_path()) {
    const fs::path up = top.parent_path();
    if (device_of(up) != dev) break;
    top = up;
  }
  return top;
}

// An existing folder is accepted, but lstat makes a link to a folder count as a failure.
bool make_private_folder(const fs::path& p) {
  if (::mkdir(p.c_str(), 0700) == 0) return true;
  struct stat st {};
  return errno == EEXIST && ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The per-user trash at the top of another file system: a shared .Trash with
// the sticky bit (and not a link) holds one folder per user; otherwise the
// user's own .Trash-$uid.
fs::path top_trash(const fs::path& top) {
  const std::string uid = std::to_string(::getuid());
  const fs::path shared = top / ".Trash";
  struct stat st {};
  if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
    const fs::path mine = shared / uid;
    // When the user's folder in the shared trash cannot be made, the user's own trash at the top
    // is used instead.
    if (make_private_folder(mine)) return mine;
  }
  return top / (".Trash-" + uid);
}

// Paths in .trashinfo files are escaped as in URIs.
std::string escape_path(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so a space becomes %20 and a two-byte UTF-8 letter two escapes. The
  // unsigned type keeps the index c >> 4 within 0..15 for bytes above 127.
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string deletion_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// Returns false so that a caller can report and leave in one statement.
bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Creates info/<name>.trashinfo exclusively for the first free name, so that
// two programs trashing the same name at once never share an entry.
std::optional<std::string> reserve_entry(const fs::path& trash, const std::string& name, const std::string& body,
                                         int& error) {
  const fs::path stem = fs::path(name).stem();
  const std::string extension = fs::path(name).extension().string();
  for (int n = 1; n < 100000; ++n) {
    // A second "report.txt" becomes "report.2.txt", the number going before the extension.
    const std::string candidate = n == 1 ? name : stem.string() + "." + std::to_string(n) + extension;
    const fs::path info = trash / "info" / (candidate + ".trashinfo");
    // O_EXCL makes the test for a free name and its claim a single step.
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = errno;
      return std::nullopt;
    }
    std::error_code ec;
    // A file may lie in the files folder without an info entry. The later rename would replace it,
    // so the name counts as taken, the new entry is dropped and the next number is tried.
    const bool taken = fs::exists(fs::symlink_status(trash / "files" / candidate, ec));
    const bool written = !taken && ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
    // Saved before close and unlink, which may change errno.
    const int write_error = errno;
    ::close(fd);
    if (written) return candidate;
    ::unlink(info.c_str());
    if (!taken) {
      error = write_error;
      return std::nullopt;
    }
  }
  error = EEXIST;
  return std::nullopt;
}

}  // namespace

bool Move_To_Trash(const fs::path& item, std::string* error) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(item, ec).lexically_normal();
  // symlink_status looks at a link itself, so a link whose target is gone can still be trashed.
  if (ec || absolute.filename().empty() || !fs::exists(fs::symlink_status(absolute, ec)))
    return fail(error, System_Error_Message(ENOENT));
  const fs::path folder = absolute.parent_path();

  const fs::path home_trash = Local_App_Data_Folder() / "Trash";
  fs::path trash = home_trash;
  std::string path_text = absolute.string();
  // The parent folder's device is compared, since a rename moves the entry in that folder; a
  // link's target may be elsewhere.
  if (device_of(folder) != device_of(existing_ancestor(home_trash))) {
    const fs::path top = mount_top(folder);
    trash = top_trash(top);
    // In a trash at the top of a file system the path is kept relative to that top:
    // /mnt/usb/docs/a.txt is recorded as docs/a.txt.
    path_text = absolute.lexically_relative(top).string();
  } else {
    // Makes only the parents, leaving the trash folder itself to be made with owner-only access
    // below. An error here shows up when that fails.
    fs::create_directories(trash.parent_path(), ec);
  }
  // The order matters: mkdir makes one level, and the other two folders lie inside the first.
  if (!make_private_folder(trash) || !make_private_folder(trash / "files") || !make_private_folder(trash / "info"))
    return fail(error, "Cannot make the trash folder " + trash.string() + ": " + System_Error_Message(errno));

  const std::string body = "[Trash Info]\nPath=" + escape_path(path_text) + "\nDeletionDate=" + deletion_date() + "\n";
  int reserve_error = 0;
  const auto entry = reserve_entry(trash, absolute.filename().string(), body, reserve_error);
  if (!entry) return fail(error, System_Error_Message(reserve_error));
  const fs::path target = trash / "files" / *entry;
  if (::rename(absolute.c_str(), target.c_str()) != 0) {
    const int rename_error = errno;
    ::unlink((trash / "info" / (*entry + ".trashinfo")).c_str());
    return fail(error, System_Error_Message(rename_error));
  }
  return true;
}

}  // namespace platform
