#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/large_buffers.h"
#include "platform/whole_file.h"

// Reads a block-model file front to back in portions through one buffer
// that is reused, and hands out each level block's text where it lies in
// that buffer. Read whole into fresh memory, a model's file cost as much in
// page faults as in decoding. The rest of the document (its tags, the
// header, the units and the notes) is kept as its outline: the document
// with the blocks' texts left out, a few hundred bytes, which the XML
// parser then reads as it would the whole file.
//
// Only the layout the program writes is taken so: the blocks inside the
// root's first MODEL element in the order of their numbers, each text of
// plain signs. Anything else (a comment or CDATA anywhere, an escape or an
// element inside a block, blocks out of order, a file that ends inside a
// tag or changes size while it is read) gives up, and the caller reads
// the file as a whole document, which takes every layout and words every
// refusal.
class TSolid_File_Stream {
 public:
  explicit TSolid_File_Stream(const std::string& file_name);
  bool Opened() const { return m_file.Fd() >= 0 && m_size >= 0; }
  // The file's size when it was opened.
  std::size_t File_Size() const { return static_cast<std::size_t>(m_size); }

  // Reads up to the first MODEL element inside the root and gives the
  // outline so far, closed as a document, in `header`; the whole outline
  // when the file has no MODEL. False: given up.
  bool Read_Header(std::string& header);
  // Appends to `texts` the texts of the next blocks (BLOCK1, BLOCK2, ...)
  // that lie whole in the buffer, at least one and at most `most`; they stay
  // valid until the next call. False when the next block is not there
  // (given up, or the file ends first).
  bool Next_Blocks(std::vector<std::string_view>& texts, std::size_t most);
  // Number of the block Next_Blocks gives next.
  int Next_Block() const { return m_handed_out + 1; }
  // Reads the rest of the file and gives the whole outline. False: given up.
  bool Read_Rest(std::string& outline);

 private:
  enum class TStep { Block, Model, More, Give_Up };
  // Reads the next tag, text or block of the document in the buffer.
  TStep step(std::string_view& text);
  // Keeps what is not read yet and reads the next portion after it; false
  // at the file's end or when it cannot be read (given up then).
  bool fill();

  platform::TRead_File m_file;
  std::int64_t m_size;
  std::size_t m_read = 0;  // bytes of the file read into the buffer so far
  std::vector<char, platform::TUninitialised_Allocator<char>> m_buffer;
  std::size_t m_begin = 0;  // the first byte not taken yet
  std::size_t m_end = 0;    // the end of the bytes read
  std::size_t m_scan = 0;   // how far a block's text was searched for its end
  std::string m_outline;
  std::string m_root, m_model;  // the names of the root and of its MODEL element
  int m_depth = 0;              // elements open
  bool m_model_seen = false, m_in_model = false;
  bool m_in_block = false;      // inside a block's text
  bool m_block_closing = false; // a block's text just ended: its end tag must follow
  bool m_given_up = false;
  int m_next_block = 1;  // the number of the block whose start tag comes next
  int m_handed_out = 0;  // blocks whose texts were handed out
};
