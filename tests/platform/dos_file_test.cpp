/*
 * Checks the platform file layer against DOS habits on a POSIX host. openFile finds names without
 * regard to case, refuses to write through symbolic links or to open anything but plain files, and
 * marks its descriptors close-on-exec. LineReader is compared piece by piece with modelPieces, a
 * byte-level model of fgets on a DOS text or binary stream, and so are the offsets skipLine
 * reaches. This comparison covers hand-made cases, internal buffer boundaries, random text and
 * seeks. TextWriter and the whole-file helpers are checked for CR LF output, failed writes and
 * byte-exact round trips.
 */
#include "platform/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using kavrik::test::TempDir;
using platform::LineReader;

// One piece of text as delivered, with the disk offset the reader reports right after it; the
// defaulted == lets whole vectors of pieces be compared.
struct Piece {
  std::string text;
  std::uint64_t tell;
  bool operator==(const Piece&) const = default;
};

// Prints a piece for failure messages, writing bytes outside printable ASCII as hex escapes so
// that CR, LF and Ctrl-Z stay visible.
std::ostream& operator<<(std::ostream& out, const Piece& piece) {
  out << '"';
  for (unsigned char c : piece.text) {
    if (c >= 0x20 && c < 0x7F) {
      out << c;
    } else {
      out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    }
  }
  return out << "\"@" << piece.tell;
}

// Reads pieces until readLine reports none, recording the tell after each one; a failed open fails
// the test and yields no pieces.
std::vector<Piece> readPieces(const std::string& path, LineReader::Mode mode,
                              std::size_t bufferSize) {
  platform::FilePtr file = platform::openFile(path, "rb");
  EXPECT_TRUE(file);
  std::vector<Piece> pieces;
  if (!file) return pieces;
  LineReader reader(file.get(), mode);
  std::string line;
  while (reader.readLine(line, bufferSize)) pieces.push_back({line, reader.tell()});
  return pieces;
}

// Where skipLine leaves the reader after each piece it passes over.
std::vector<std::uint64_t> skippedTells(const std::string& path, LineReader::Mode mode,
                                        std::size_t bufferSize) {
  platform::FilePtr file = platform::openFile(path, "rb");
  EXPECT_TRUE(file);
  std::vector<std::uint64_t> tells;
  if (!file) return tells;
  LineReader reader(file.get(), mode);
  while (reader.skipLine(bufferSize)) tells.push_back(reader.tell());
  return tells;
}

// What fgets gives on a DOS stream, one byte at a time: the stream turns CR LF into LF and
// ends at Ctrl-Z in text mode; each piece holds at most bufferSize - 1 bytes and ends after
// a LF. The tell of a piece is the disk offset after its last byte.
std::vector<Piece> modelPieces(std::string_view disk, bool text, std::size_t bufferSize) {
  // Each stream byte carries the disk offset just after it, so a CR LF pair collapsed into one LF
  // carries i + 2.
  std::vector<std::pair<char, std::uint64_t>> stream;
  for (std::size_t i = 0; i < disk.size(); ++i) {
    if (text && disk[i] == 0x1A) break;
    // Only a CR directly followed by a LF inside the data collapses; a lone CR, or a CR that is
    // the very last byte, stays as it is.
    if (text && disk[i] == '\r' && i + 1 < disk.size() && disk[i + 1] == '\n') {
      stream.emplace_back('\n', i + 2);
      ++i;
    } else {
      stream.emplace_back(disk[i], i + 1);
    }
  }
  std::vector<Piece> pieces;
  std::size_t k = 0;
  while (k < stream.size()) {
    Piece piece{"", 0};
    // A piece closes after a LF, at the end of the stream, or once it holds bufferSize - 1 bytes,
    // so with a buffer of 2 every piece is one byte.
    while (k < stream.size() && piece.text.size() < bufferSize - 1) {
      piece.text.push_back(stream[k].first);
      piece.tell = stream[k].second;
      if (stream[k++].first == '\n') break;
    }
    pieces.push_back(piece);
  }
  return pieces;
}

// The link is created in upper case and opened in lower case, so the refusal happens after the
// case-insensitive lookup. The target must keep its content.
TEST(OpenFile, NeverWritesThroughASymbolicLink) {
  TempDir dir;
  dir.write("target", "precious");
  std::filesystem::create_symlink(dir.file("target"), dir.file("MYBBS.IDX"));
  for (const char* mode : {"wb", "ab", "r+b", "w"}) {
    EXPECT_EQ(platform::openFile("mybbs.idx", mode), nullptr) << mode;
  }
  EXPECT_EQ(dir.read("target"), "precious");
  EXPECT_NE(platform::openFile("MYBBS.IDX", "rb"), nullptr) << "reading may follow it";

  // Ordinary files open in every mode, and "w" empties, "a" appends.
  dir.write("plain.txt", "abc");
  {
    // The inner block ends the handle's scope before the file is read back.
    const platform::FilePtr append = platform::openFile("PLAIN.TXT", "ab");
    ASSERT_NE(append, nullptr);
    std::fputs("def", append.get());
  }
  EXPECT_EQ(dir.read("plain.txt"), "abcdef");
  {
    // r+b starts at offset 0 and overwrites in place, so a becomes X.
    const platform::FilePtr update = platform::openFile("plain.txt", "r+b");
    ASSERT_NE(update, nullptr);
    std::fputs("X", update.get());
  }
  EXPECT_EQ(dir.read("plain.txt"), "Xbcdef");
  // wb empties the existing file. Unlike wb, r+b does not create a missing file.
  EXPECT_NE(platform::openFile("plain.txt", "wb"), nullptr);
  EXPECT_EQ(dir.read("plain.txt"), "");
  EXPECT_EQ(platform::openFile("missing.txt", "r+b"), nullptr);
  EXPECT_NE(platform::openFile("NEW.TXT", "wb"), nullptr);
  EXPECT_TRUE(dir.exists("NEW.TXT"));
}

// A directory, a link to a device and a FIFO are each refused in every read mode, and
// readWholeFile refuses the link as well.
TEST(OpenFile, ReadsOnlyPlainFiles) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("MESSAGES.DAT"));
  std::filesystem::create_symlink("/dev/zero", dir.file("CONTROL.DAT"));
  ASSERT_EQ(mkfifo(dir.file("000.NDX").c_str(), 0600), 0);
  // A FIFO nobody writes to would hold the open up for ever: the test would hang.
  for (const char* name : {"messages.dat", "CONTROL.DAT", "000.NDX"}) {
    for (const char* mode : {"rb", "r", "r+b"}) {
      EXPECT_EQ(platform::openFile(name, mode), nullptr) << name << " " << mode;
    }
  }
  std::string content;
  EXPECT_FALSE(platform::readWholeFile("CONTROL.DAT", content));
}

TEST(LineReader, DeliversPiecesLikeFgetsOnADosStream) {
  struct Case {
    const char* name;
    std::string disk;
    LineReader::Mode mode;
    std::size_t bufferSize;
    std::vector<Piece> expected;
  };
  const auto text = LineReader::Mode::Text;
  const auto binary = LineReader::Mode::Binary;
  // Ctrl-Z ends a text stream even in mid-line, so cd is the last piece, at tell 6. Strings are
  // split after \x1A because a following hex digit would join the escape. With a buffer of 4 a
  // piece holds three bytes, so a CR LF after abc arrives alone as a LF at tell 5.
  const Case cases[] = {
      {"crlf", "abc\r\ndef\n", text, 80, {{"abc\n", 5}, {"def\n", 9}}},
      {"lone cr", "a\rb\r\n", text, 80, {{"a\rb\n", 5}}},
      {"cr at end of file", "ab\r", text, 80, {{"ab\r", 3}}},
      {"cr before ctrl-z", "ab\r\x1A\r\n", text, 80, {{"ab\r", 3}}},
      {"ctrl-z ends the file",
       "ab\r\ncd\x1A"
       "ef\r\n",
       text,
       80,
       {{"ab\n", 4}, {"cd", 6}}},
      {"ctrl-z first",
       "\x1A"
       "ab\r\n",
       text,
       80,
       {}},
      {"empty", "", text, 80, {}},
      {"no line end", "abc", text, 80, {{"abc", 3}}},
      {"empty lines", "\r\n\n\r\n", text, 80, {{"\n", 2}, {"\n", 3}, {"\n", 5}}},
      {"long line in pieces",
       "abcdefg\r\nh",
       text,
       4,
       {{"abc", 3}, {"def", 6}, {"g\n", 9}, {"h", 10}}},
      {"cr lf just fits", "ab\r\n", text, 4, {{"ab\n", 4}}},
      {"cr lf after a full piece", "abc\r\n", text, 4, {{"abc", 3}, {"\n", 5}}},
      {"lone cr ends a full piece", "abc\rd\n", text, 4, {{"abc", 3}, {"\rd\n", 6}}},
      {"smallest buffer", "a\r\nb", text, 2, {{"a", 1}, {"\n", 3}, {"b", 4}}},
      {"binary keeps cr and ctrl-z",
       "ab\r\ncd\x1A\r\n",
       binary,
       80,
       {{"ab\r\n", 4}, {"cd\x1A\r\n", 9}}},
      {"binary pieces", "ab\r\n", binary, 3, {{"ab", 2}, {"\r\n", 4}}},
  };
  // Each case rewrites case.txt before it is read.
  TempDir dir;
  for (const Case& c : cases) {
    dir.write("case.txt", c.disk);
    EXPECT_EQ(readPieces("case.txt", c.mode, c.bufferSize), c.expected) << c.name;
  }
}

TEST(LineReader, HandlesTheEdgesOfItsInternalBuffer) {
  // filler is one byte short of 64 KiB, so the byte after it is the last one of the first 64 KiB,
  // and a LF after that byte begins the next 64 KiB.
  const std::size_t block = 64 * 1024;
  const std::string filler(block - 1, 'x');
  struct Case {
    const char* name;
    std::string disk;
  };
  const Case cases[] = {
      {"cr lf across the boundary", filler + "\r\nnext\r\n"},
      {"lone cr at the boundary", filler + "\ry\r\n"},
      {"cr last byte of the file", filler + "\r"},
      {"ctrl-z after the boundary", filler + "\r\x1A"
                                             "after\r\n"},
      {"cr lf just after the boundary", filler + "x\r\n" + filler + "\r\n"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    dir.write("edge.txt", c.disk);
    // Buffers of exactly one block, and of one or two bytes more, put the piece limit at and just
    // past the block boundary.
    for (std::size_t bufferSize : {std::size_t{80}, block, block + 1, block + 2, 3 * block}) {
      EXPECT_EQ(readPieces("edge.txt", LineReader::Mode::Text, bufferSize),
                modelPieces(c.disk, true, bufferSize))
          << c.name << ", buffer of " << bufferSize;
    }
  }
}

TEST(LineReader, AgreesWithTheByteModelOnRandomText) {
  TempDir dir;
  // A fixed seed keeps the random text the same on every run.
  std::mt19937 random(1994);
  for (int round = 0; round < 3; ++round) {
    std::string disk;
    std::uniform_int_distribution<int> pick(0, 99);
    // About 8% of the bytes are CR, 8% are LF and the rest are 'a', up to 140 KiB, which spans
    // more than two 64 KiB blocks.
    while (disk.size() < 140 * 1024) {
      const int roll = pick(random);
      disk.push_back(roll < 8 ? '\r' : roll < 16 ? '\n' : 'a');
    }
    // One Ctrl-Z well behind the first buffer: text mode ends there, binary mode reads on.
    if (round == 2) disk[100 * 1000] = '\x1A';
    dir.write("random.txt", disk);
    // A buffer of 3 yields pieces of two bytes, while 70000 is larger than a block.
    for (std::size_t bufferSize :
         {std::size_t{3}, std::size_t{80}, std::size_t{4096}, std::size_t{70000}}) {
      for (bool text : {true, false}) {
        const auto mode = text ? LineReader::Mode::Text : LineReader::Mode::Binary;
        const std::vector<Piece> model = modelPieces(disk, text, bufferSize);
        EXPECT_EQ(readPieces("random.txt", mode, bufferSize), model)
            << "round " << round << ", buffer of " << bufferSize << (text ? ", text" : ", binary");
        // Passing over pieces ends where reading them would.
        std::vector<std::uint64_t> modelTells;
        // skipLine must stop at the same offsets readLine would, so the model's tells are the
        // expected values.
        for (const Piece& piece : model) modelTells.push_back(piece.tell);
        EXPECT_EQ(skippedTells("random.txt", mode, bufferSize), modelTells)
            << "skipping, round " << round << ", buffer of " << bufferSize;
      }
    }
  }
}

TEST(LineReader, SeeksToAnyDiskOffsetAndReadsOnFromThere) {
  TempDir dir;
  std::string disk;
  // Line i holds i % 90 dots, so longer lines exceed the 79 bytes a buffer of 80 takes and split
  // into two pieces.
  for (int i = 0; disk.size() < 200 * 1024; ++i) {
    disk +=
        "Line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 90), '.') + "\r\n";
  }
  dir.write("pad.txt", disk);
  const auto pieces = modelPieces(disk, true, 80);
  ASSERT_GT(pieces.size(), 100u);

  platform::FilePtr file = platform::openFile("pad.txt", "rb");
  ASSERT_TRUE(file);
  LineReader reader(file.get(), LineReader::Mode::Text);
  std::string line;
  // Backwards through the whole file: most seeks leave the buffer, some stay inside it.
  for (std::size_t i = pieces.size() - 1; i > 0; i -= std::min<std::size_t>(i, 37)) {
    // Going back 37 pieces at a time, a seek to the tell of piece i - 1 must leave the reader just
    // before piece i; the loop ends once i reaches 0.
    ASSERT_TRUE(reader.seek(pieces[i - 1].tell));
    EXPECT_EQ(reader.tell(), pieces[i - 1].tell);
    ASSERT_TRUE(reader.readLine(line, 80));
    EXPECT_EQ((Piece{line, reader.tell()}), pieces[i]);
  }
  // Both ends: offset 0 gives the first piece, and the file's size leaves the reader at its end,
  // with no piece left and the tell unchanged.
  ASSERT_TRUE(reader.seek(0));
  ASSERT_TRUE(reader.readLine(line, 80));
  EXPECT_EQ((Piece{line, reader.tell()}), pieces[0]);
  ASSERT_TRUE(reader.seek(disk.size()));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_FALSE(reader.readLine(line, 80));
  EXPECT_EQ(reader.tell(), disk.size());
}

// After "one\n" at tell 5 the next byte is Ctrl-Z, so atEnd is already true. Seeking to 6, past
// that byte, lets reading go on.
TEST(LineReader, CtrlZStopsUntilASeek) {
  TempDir dir;
  dir.write("pad.txt",
            "one\r\n\x1A"
            "two\r\n");
  platform::FilePtr file = platform::openFile("pad.txt", "rb");
  ASSERT_TRUE(file);
  LineReader reader(file.get(), LineReader::Mode::Text);
  std::string line;
  EXPECT_FALSE(reader.atEnd());
  ASSERT_TRUE(reader.readLine(line, 80));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_FALSE(reader.readLine(line, 80));
  EXPECT_EQ(reader.tell(), 5u);
  ASSERT_TRUE(reader.seek(6));
  ASSERT_TRUE(reader.readLine(line, 80));
  EXPECT_EQ(line, "two\n");
  EXPECT_TRUE(reader.atEnd());
}

// At construction the reader takes over the stream's current offset, here 6 after the fseek,
// instead of starting at 0.
TEST(LineReader, StartsAtTheFilesCurrentOffset) {
  TempDir dir;
  dir.write("pad.txt", "skip\r\nread\r\n");
  platform::FilePtr file = platform::openFile("pad.txt", "rb");
  ASSERT_TRUE(file);
  ASSERT_EQ(std::fseek(file.get(), 6, SEEK_SET), 0);
  LineReader reader(file.get(), LineReader::Mode::Text);
  EXPECT_EQ(reader.tell(), 6u);
  std::string line;
  ASSERT_TRUE(reader.readLine(line, 80));
  EXPECT_EQ(line, "read\n");
  EXPECT_EQ(reader.tell(), 12u);
}

// Names with backslashes and a different case find Pads/PADBASE.IDX. Writing replaces that file
// under its disk spelling instead of creating a second one. A new file in the resolved directory
// keeps the spelling it was given.
TEST(OpenFile, FindsAndReplacesFilesWithoutRegardToCase) {
  TempDir dir;
  dir.write("Pads/PADBASE.IDX", "old index");
  EXPECT_TRUE(platform::openFile("pads\\padbase.idx", "rb"));
  EXPECT_FALSE(platform::openFile("pads\\other.idx", "rb"));
  {
    platform::FilePtr file = platform::openFile("PADS/padbase.idx", "wb");
    ASSERT_TRUE(file);
    std::fputs("new", file.get());
  }
  EXPECT_EQ(dir.read("Pads/PADBASE.IDX"), "new");
  EXPECT_FALSE(dir.exists("Pads/padbase.idx"));
  {
    platform::FilePtr file = platform::openFile("PADS/Padbase.Idx", "ab");
    ASSERT_TRUE(file);
    std::fputs("er", file.get());
  }
  EXPECT_EQ(dir.read("Pads/PADBASE.IDX"), "newer");
  {
    platform::FilePtr file = platform::openFile("pads/MyBbs.Ndx", "wb");
    ASSERT_TRUE(file);
  }
  EXPECT_TRUE(dir.exists("Pads/MyBbs.Ndx"));
}

TEST(OpenFile, KeepsFilesFromChildPrograms) {
  TempDir dir;
  platform::FilePtr file = platform::openFile("KAVRIK.MSG", "wb");
  ASSERT_TRUE(file);
  // With FD_CLOEXEC set on the descriptor, a program started through exec does not inherit it.
  EXPECT_TRUE(fcntl(fileno(file.get()), F_GETFD) & FD_CLOEXEC);
}

TEST(TextWriter, TurnsEveryLineFeedIntoCrLf) {
  TempDir dir;
  {
    platform::FilePtr file = platform::openFile("REPLY.TXT", "wb");
    ASSERT_TRUE(file);
    platform::TextWriter writer(file.get());
    // Each LF becomes CR LF, including across write calls, and an empty write still succeeds.
    EXPECT_TRUE(writer.write("first\nsecond\n\nlast"));
    EXPECT_TRUE(writer.write(" part\n"));
    EXPECT_TRUE(writer.write(""));
    EXPECT_TRUE(writer.write("\r\n"));
    EXPECT_TRUE(writer.ok());
  }
  // As DOS does, a CR already before a LF is written as it stands.
  EXPECT_EQ(dir.read("REPLY.TXT"), "first\r\nsecond\r\n\r\nlast part\r\n\r\r\n");
}

TEST(TextWriter, ReportsAFailedWrite) {
  platform::FilePtr file = platform::openFile("/dev/full", "wb");
  ASSERT_TRUE(file);
  // Unbuffered, so the write to /dev/full fails at once for lack of space instead of at a later
  // flush.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  platform::TextWriter writer(file.get());
  EXPECT_FALSE(writer.write("line\n"));
  EXPECT_FALSE(writer.ok());
}

TEST(WholeFiles, RoundTripEveryByte) {
  TempDir dir;
  // The length 9 is given because the text holds a NUL, which would end a plain C string. The CR,
  // Ctrl-Z and 0xFF bytes show that no text translation happens.
  const std::string bytes("a\r\nb\x1A\0c\n\xFF", 9);
  EXPECT_TRUE(platform::writeWholeFile("KAVRIK.CFG", bytes));
  std::string content;
  EXPECT_TRUE(platform::readWholeFile("kavrik.cfg", content));
  EXPECT_EQ(content, bytes);
  EXPECT_FALSE(platform::readWholeFile("missing.cfg", content));
  // A missing directory and a full device both make the write fail.
  EXPECT_FALSE(platform::writeWholeFile("no/such/dir/KAVRIK.CFG", bytes));
  EXPECT_FALSE(platform::writeWholeFile("/dev/full", bytes));
}

}  // namespace
