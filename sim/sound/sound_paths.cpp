/*
 * Builds a path in the caller's buffer by copying the data folder and then appending the name's
 * components one at a time, joined with '/'. The checks run before each copy, and a refusal blanks
 * what was built so far, so a partial path is not handed back. With folder "data/", the name
 * "Sound\.\A.wav" becomes "data/Sound/A.wav".
 */
#include "sound_paths.h"

#include <cstring>

namespace obsound {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

NameResult MapSoundName(const char *data_dir, const char *name, char *out, std::size_t out_size) {
  if (out_size == 0) return NameResult::kTooLong;
  out[0] = '\0';
  if (name == nullptr || name[0] == '\0') return NameResult::kEmpty;
  if (IsSeparator(name[0]) || (IsDriveLetter(name[0]) && name[1] == ':')) return NameResult::kAbsolute;

  const char *dir = (data_dir != nullptr && data_dir[0] != '\0') ? data_dir : ".";
  std::size_t len = std::strlen(dir);
  if (len >= out_size) return NameResult::kTooLong;
  std::memcpy(out, dir, len);
  while (len > 1 && out[len - 1] == '/') --len;  // "dir/" and "dir" give the same paths

  bool any = false;
  const char *p = name;
  while (*p != '\0') {
    while (IsSeparator(*p)) ++p;
    const char *start = p;
    while (*p != '\0' && !IsSeparator(*p)) ++p;
    const std::size_t n = static_cast<std::size_t>(p - start);
    // n is 0 after a trailing separator, where the outer loop has yet to see the end of the name.
    if (n == 0 || (n == 1 && start[0] == '.')) continue;
    if (n == 2 && start[0] == '.' && start[1] == '.') {
      out[0] = '\0';
      return NameResult::kParent;
    }
    // A folder of just "/" already ends in the separator, so "A.wav" gives "/A.wav" and not
    // "//A.wav".
    const bool need_slash = !(len == 1 && out[0] == '/');
    // The >= keeps a byte for the terminator: "data" plus '/' plus "A.wav" is 10 characters and
    // needs out_size 11.
    if (len + (need_slash ? 1 : 0) + n >= out_size) {
      out[0] = '\0';
      return NameResult::kTooLong;
    }
    if (need_slash) out[len++] = '/';
    std::memcpy(out + len, start, n);
    len += n;
    any = true;
  }
  if (!any) {
    out[0] = '\0';
    return NameResult::kEmpty;
  }
  out[len] = '\0';
  return NameResult::kOk;
}

const char *NameResultText(NameResult result) {
  switch (result) {
    case NameResult::kOk: return "ok";
    case NameResult::kEmpty: return "the name is empty";
    case NameResult::kAbsolute: return "absolute names are not allowed";
    case NameResult::kParent: return "'..' is not allowed";
    case NameResult::kTooLong: return "the name or its path is too long";
  }
  return "refused";
}

}  // namespace obsound
