#include "cnf/cnf_creator.h"

#include <cstdio>
#include <memory>

#include "common/conference_file.h"
#include "common/dos_text_reader.h"
#include "common/folding.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"

namespace cnf {

namespace {

constexpr std::size_t kListingPieceChars = 79;
constexpr std::size_t kMaxBbsNameChars = 79;
constexpr std::string_view kHeading = "Conference Status";
constexpr std::string_view kUnderline = "-----------------";
constexpr int kMarkColumn = 14;

constexpr std::string_view kUsage =
    "    Usage: KAVRIK-CNF <source_file> <destination_file> \"<bbs_name>\"\n\n"
    "    Source file is output of (M/B)BBS command \"SH A\" (in read-mode;\n"
    "    english language) and must not include any other lines.\n"
    "    Destination file is is the .CNF file to be created.\n"
    "    BBS name is the name of the BBS (!) (used by Kavrik).\n"
    "    If BBS name has spaces in it, use \"'s.\n"
    "    Be sure to include correct extension for destination file.\n";

// The console row as far as the tool has written it, so that the cursor can go back to a
// column with a carriage return and the row's own characters written again: this needs
// nothing from the terminal but CR and LF, and a redirected output stays plain text.
class ConsoleRow {
 public:
  explicit ConsoleRow(std::ostream& out) : out_(out) {}

  void write(std::string_view text) {
    out_ << text;
    for (char c : text) {
      if (c == '\n') {
        cells_.clear();
        column_ = 0;
      } else if (c == '\r') {
        column_ = 0;
      } else {
        if (column_ < cells_.size()) {
          cells_[column_] = c;
        } else {
          cells_.push_back(c);
        }
        ++column_;
      }
    }
  }

  // Columns count from 1.
  void moveToColumn(int column) {
    const auto target = static_cast<std::size_t>(column - 1);
    if (target == column_) return;
    std::string way;
    if (target < column_) {
      way = "\r" + cells_.substr(0, target);
    } else {
      way = cells_.substr(column_, target - column_);
      way.resize(target - column_, ' ');
    }
    write(way);
  }

  void flush() { out_.flush(); }

 private:
  std::ostream& out_;
  std::string cells_;
  std::size_t column_ = 0;
};

// The spinning mark: positions 0 to 4 and back, starting from 1 going down.
class ProgressMark {
 public:
  std::string_view next() {
    position_ += step_;
    const std::string_view mark = kMarks[static_cast<std::size_t>(position_)];
    if (position_ == 0 || position_ == 4) step_ = -step_;
    return mark;
  }

 private:
  // The last two marks are two characters each: a symbol and the digit "8" or "9".
  static constexpr std::string_view kMarks[] = {" ", "~", "\x7F", "\x0F\x38", "\x11\x39"};
  int position_ = 1;
  int step_ = -1;
};

std::string_view untilNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

bool contains(std::string_view line, std::string_view word) {
  return line.find(word) != std::string_view::npos;
}

// The seven flags of a listing line; the words are searched with their case.
std::string flagsOf(std::string_view line) {
  std::string flags;
  flags += contains(line, "Non-member") ? '-' : '+';
  flags += contains(line, "Obligatory") ? '+' : '-';
  flags += contains(line, "READ ONLY") ? '+' : '-';
  flags += contains(line, "MAIL") || contains(line, "(mail)") ? '+' : '-';
  flags += contains(line, "Private allowed") ? '+' : '-';
  flags += contains(line, "Alias") ? '+' : '-';
  flags += '-';
  return flags;
}

bool write(std::FILE* out, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

// Steps after both files are open; returns the text that ends the run.
std::string_view convertListing(common::DosTextReader& listing, std::FILE* destination,
                                std::string_view bbsName, ConsoleRow& console) {
  // The two heading lines are taken whole: a heading padded past 79 characters by the
  // capture must not turn its own tail into the second line.
  std::string piece;
  listing.readLine(piece, kListingPieceChars);
  if (common::foldedCompare(untilNul(piece), kHeading, kHeading.size()) != 0) {
    return "Check mismatch: First line of source file should be \"Conference Status\".\n";
  }
  if (!listing.readLine(piece, kListingPieceChars) ||
      untilNul(piece).substr(0, kUnderline.size()) != kUnderline) {
    return "Check mismatch: Second line of source file should be \"-----------------\".\n";
  }
  if (bbsName.size() > kMaxBbsNameChars) {
    return "BBS Name is too long (maximum 79 characters).\n";
  }
  bool written = write(destination, bbsName);
  ProgressMark mark;
  for (;;) {
    console.moveToColumn(1);
    console.write("Processing...");
    console.moveToColumn(kMarkColumn);
    console.write(mark.next());
    console.flush();
    if (!listing.readPiece(piece, kListingPieceChars)) break;
    const std::string_view line = untilNul(piece);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) {
      return "Error in source file: Conference name was not terminated by ':'.\n";
    }
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    written = write(destination, "\r\n") && write(destination, name) &&
              write(destination, "\r\n") && write(destination, flagsOf(line)) && written;
  }
  console.moveToColumn(kMarkColumn);
  if (!written || std::fflush(destination) != 0) {
    return "Error writing destination file.\n";
  }
  return "Done.\n";
}

}  // namespace

int runCnfCreator(const std::vector<std::string>& args, std::ostream& console) {
  ConsoleRow row(console);
  if (args.size() == 1 && args[0] == "--version") {
    row.write("Kavrik .CNF creator v");
    row.write(kVersion);
    row.write("\n");
    row.flush();
    return 0;
  }
  row.write("\nKavrik .CNF creator v");
  row.write(kVersion);
  row.write("\n\n");
  if (args.size() < 3 || args[0] == "--help") {
    row.write(kUsage);
    return 0;
  }
  common::DosTextReader listing(args[0]);
  if (!listing.isOpen()) {
    row.write("Could not open source file.\n");
    return 0;
  }
  // Opening the destination for writing would empty the listing before it is read.
  if (platform::sameHostFile(args[0], args[1])) {
    row.write("Source and destination are the same file.\n");
    return 0;
  }
  platform::FilePtr destination(std::fopen(args[1].c_str(), "wb"));
  if (!destination) {
    row.write("Could not open destination file.\n");
    return 0;
  }
  const std::string_view ending = convertListing(listing, destination.get(), args[2], row);
  const bool closed = std::fclose(destination.release()) == 0;
  row.write(closed || ending != "Done.\n" ? ending : "Error writing destination file.\n");
  row.flush();
  return 0;
}

}  // namespace cnf
