#include "modeling/block/solid_file_stream.h"

#include <algorithm>
#include <cstring>

#include "core/text_utilities.h"

namespace {

// A huge page: a few blocks of a large model at a time, read again into
// the same memory while it is in the cache.
constexpr std::size_t Portion_Bytes = std::size_t(2) << 20;

bool starts_with_block(std::string_view name) {
  return name.size() >= 5 && Texts_Equal(name.substr(0, 5), "BLOCK", false);
}

}  // namespace

TSolid_File_Stream::TSolid_File_Stream(const std::string& file_name) : m_file(file_name), m_size(m_file.Size()) {}

bool TSolid_File_Stream::fill() {
  if (m_given_up || m_read >= File_Size()) return false;
  const std::size_t kept = m_end - m_begin;
  if (m_begin > 0) std::memmove(m_buffer.data(), m_buffer.data() + m_begin, kept);
  m_scan -= std::min(m_scan, m_begin);
  m_begin = 0;
  m_end = kept;
  // A tag or a text that does not fit (a block larger than a portion) has
  // the buffer grow to hold it; a small file takes no more room than it needs.
  const std::size_t left = File_Size() - m_read;
  if (m_buffer.size() - m_end < std::min(Portion_Bytes / 2, left))
    m_buffer.resize(std::min(std::max({Portion_Bytes, m_buffer.size() * 2, m_end + Portion_Bytes}), m_end + left));
  const std::size_t count = std::min(m_buffer.size() - m_end, left);
  if (platform::Read_File_Range(m_file.Fd(), m_buffer.data() + m_end, m_read, count) != 0) {
    m_given_up = true;
    return false;
  }
  m_read += count;
  m_end += count;
  return true;
}

TSolid_File_Stream::TStep TSolid_File_Stream::step(std::string_view& text) {
  char* const data = m_buffer.data();
  for (;;) {
    if (m_in_block) {
      const void* end = std::memchr(data + m_scan, '<', m_end - m_scan);
      if (end == nullptr) {
        m_scan = m_end;
        return TStep::More;
      }
      const auto at = static_cast<std::size_t>(static_cast<const char*>(end) - data);
      // An escape, which would stand for another sign in the document, is
      // no sign of Base64: the decoding finds the text damaged and gives up.
      text = std::string_view(data + m_begin, at - m_begin);
      m_begin = m_scan = at;
      m_in_block = false;
      m_block_closing = true;
      return TStep::Block;
    }
    if (m_begin == m_end) return TStep::More;
    if (data[m_begin] != '<') {
      const void* tag = std::memchr(data + m_begin, '<', m_end - m_begin);
      const std::size_t at = tag ? static_cast<std::size_t>(static_cast<const char*>(tag) - data) : m_end;
      m_outline.append(data + m_begin, at - m_begin);
      m_begin = at;
      continue;
    }
    if (m_end - m_begin < 2) return TStep::More;
    const char kind = data[m_begin + 1];
    if (kind == '!' || (m_block_closing && kind != '/')) return TStep::Give_Up;
    // The tag's end: a processing instruction ends at "?>", any other tag
    // at the first ">" outside quotes.
    std::size_t close = m_begin + 2;
    if (kind == '?') {
      while (close + 1 < m_end && !(data[close] == '?' && data[close + 1] == '>')) ++close;
      if (close + 1 >= m_end) return TStep::More;
      ++close;
    } else {
      char quote = 0;
      for (; close < m_end; ++close) {
        const char c = data[close];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        } else if (c == '<') {
          return TStep::Give_Up;
        }
      }
      if (close >= m_end) return TStep::More;
    }
    const std::string_view tag(data + m_begin, close + 1 - m_begin);
    m_outline.append(tag);
    m_begin = close + 1;
    if (kind == '?') continue;
    if (kind == '/') {
      if (m_depth == 0) return TStep::Give_Up;
      --m_depth;
      if (m_depth == 1) m_in_model = false;
      m_block_closing = false;
      continue;
    }
    std::size_t name_end = 1;
    while (name_end < tag.size() && !std::strchr(" \t\r\n/>", tag[name_end])) ++name_end;
    const std::string_view name = tag.substr(1, name_end - 1);
    const bool empty = tag.size() >= 2 && tag[tag.size() - 2] == '/';
    if (m_depth == 0 && m_root.empty()) m_root = name;
    if (m_depth == 1 && !m_model_seen && Texts_Equal(name, "MODEL", false)) {
      m_model_seen = true;
      m_model = name;
      m_in_model = !empty;
      if (!empty) ++m_depth;
      return TStep::Model;
    }
    if (m_in_model && m_depth == 2 && starts_with_block(name)) {
      if (!Texts_Equal(name, "BLOCK" + std::to_string(m_next_block), false)) return TStep::Give_Up;
      ++m_next_block;
      if (empty) {
        text = {};
        return TStep::Block;
      }
      ++m_depth;
      m_in_block = true;
      m_scan = m_begin;
      continue;
    }
    if (!empty) ++m_depth;
  }
}

bool TSolid_File_Stream::Read_Header(std::string& header) {
  if (!Opened()) return false;
  for (;;) {
    std::string_view text;
    switch (step(text)) {
      case TStep::Model:
        header = m_outline;
        if (m_in_model) header += "</" + m_model + ">";
        header += "</" + m_root + ">";
        return true;
      case TStep::More:
        if (fill()) continue;
        // No MODEL: the header is the whole document.
        return Read_Rest(header);
      case TStep::Block:
        continue;
      case TStep::Give_Up:
        m_given_up = true;
        return false;
    }
  }
}

bool TSolid_File_Stream::Next_Blocks(std::vector<std::string_view>& texts, std::size_t most) {
  const std::size_t first = texts.size();
  while (texts.size() - first < most) {
    std::string_view text;
    switch (step(text)) {
      case TStep::Block:
        texts.push_back(text);
        ++m_handed_out;
        continue;
      case TStep::More:
        // The texts handed out so far lie in the buffer that a read moves.
        if (texts.size() > first) return true;
        if (fill()) continue;
        return false;
      case TStep::Model:
      case TStep::Give_Up:
        m_given_up = true;
        return false;
    }
  }
  return true;
}

bool TSolid_File_Stream::Read_Rest(std::string& outline) {
  for (;;) {
    std::string_view text;
    switch (step(text)) {
      case TStep::Block:  // past the blocks the model has: not read
      case TStep::Model:
        continue;
      case TStep::More:
        if (fill()) continue;
        // The file ends inside a block or a tag: not the whole of a document.
        if (m_given_up || m_in_block || m_begin != m_end) return false;
        outline = m_outline;
        return true;
      case TStep::Give_Up:
        m_given_up = true;
        return false;
    }
  }
}
