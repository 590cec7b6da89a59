#include "reader/reading/mark_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/text_conversions.h"
#include "platform/console.h"
#include "reader/pad/pad_index.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik::test {
namespace {

// Two messages of "Before", 25 of "General" (numbers 1 to 25, at pad indexes 2 to 26) and
// two of "After". Every third General message is Ann's; 4, 5 and 7 are to the user or
// names like it, 11 to a name with a national capital; 8 to 10 have subjects with "ab" in
// some case.
constexpr int kFirstGeneral = 2;
constexpr int kGeneralSize = 25;
constexpr int kMessages = 29;

std::string conferencePad() {
  std::string pad;
  const auto add = [&pad](const std::string& conference, int number, const std::string& sender,
                          const std::string& receiver, const std::string& subject) {
    PadMessage m;
    m.conference = conference;
    m.number = std::to_string(number);
    m.sender = sender;
    m.receiver = receiver;
    m.subject = subject;
    pad += padMessage(m);
  };
  add("Before", 1, "Ann Author", "All", "Early");
  add("Before", 2, "Ann Author", "My Name", "Early too");
  for (int i = 1; i <= kGeneralSize; ++i) {
    std::string receiver = "All";
    if (i == 4) receiver = "My Name";
    if (i == 5) receiver = "MY NAME JR";
    if (i == 6) receiver = "Other";
    if (i == 7) receiver = "The Alias";
    if (i == 11) receiver = "\x8eKE \x99STBERG";  // ÄKE ÖSTBERG
    std::string subject = "Hello " + std::to_string(i);
    if (i == 8) subject = "About it";
    if (i == 9) subject = "Re: tab";
    if (i == 10) subject = "xaBx";
    add("General", i, i % 3 == 0 ? "Ann Author" : "Bob Builder", receiver, subject);
  }
  add("After", 1, "Ann Author", "My Name", "Late");
  add("After", 2, "Ann Author", "All", "Later");
  return pad;
}

// The pad opened as read mode holds it, every message unread, with "General" current.
struct MarkHarness : PadHarness {
  // Without the index on disk the summaries come from the pad's header lines.
  explicit MarkHarness(bool indexOnDisk = true) {
    k.config.set(cfg::indexOnDisk, indexOnDisk ? 1 : 0);
    writePad(conferencePad());
    EXPECT_TRUE(openPadIndex(k));
    EXPECT_EQ(k.session.messageCount, kMessages);
    EXPECT_TRUE(k.padFiles.pad.open(padName(), platform::LineReader::Mode::Text));
    if (k.config.on(cfg::indexOnDisk)) k.padFiles.summary = platform::openFile("PADNAME.NDX", "rb");
    at(kFirstGeneral + 11);
  }

  // Makes message n current, as after its display.
  void at(int n) {
    k.readMode.currentMessage = static_cast<std::int16_t>(n);
    EXPECT_EQ(readSummary(k, n), HeaderResult::Ok);
  }
  // No current message, as read mode leaves it after most commands.
  void noCurrent() { k.header.number.clear(); }

  // Sets the read flags of every message from a text of 'r' and 'u'.
  void setFlags(std::string_view flags) {
    for (std::size_t n = 0; n < flags.size(); ++n) {
      setReadFlag(k.session.readFlags, static_cast<int>(n), flags[n] == 'r');
    }
  }
  std::string flags(int first, int count) const {
    std::string out;
    for (int n = first; n < first + count; ++n) out += isRead(k.session.readFlags, n) ? 'r' : 'u';
    return out;
  }
  std::string general() const { return flags(kFirstGeneral, kGeneralSize); }
  // The flags outside General.
  std::string others() const { return flags(0, kFirstGeneral) + flags(27, 2); }

  // Runs the menu on a command line as read mode splits it.
  MarkResult mark(std::string_view line) {
    const int count = common::splitWords(line, k.readMode.words);
    return markMenu(k, count);
  }
};

const std::string kAllUnread(kGeneralSize, 'u');
const std::string kAllRead(kGeneralSize, 'r');

// General i (1-based) in a flags text of 'r' with the listed numbers 'u'.
std::string unreadOnly(std::initializer_list<int> numbers) {
  std::string out = kAllRead;
  for (const int i : numbers) out[static_cast<std::size_t>(i - 1)] = 'u';
  return out;
}

TEST(MarkMenu, SetLeavesTheLastMessagesOfTheConferenceUnread) {
  MarkHarness h;
  EXPECT_EQ(h.mark("mark set 10"), MarkResult::Placed);
  EXPECT_EQ(h.general(), std::string(15, 'r') + std::string(10, 'u'));
  EXPECT_EQ(h.others(), "uuuu");
  // At General message 15, the one before the unread ones.
  EXPECT_EQ(h.k.readMode.currentMessage, kFirstGeneral + 14);
  EXPECT_EQ(h.k.header.conference, "General");
  EXPECT_TRUE(h.shows("Marking..."));
}

TEST(MarkMenu, SetCountsFromTheCommandLineOrTheQuestion) {
  struct Case {
    const char* line;
    const char* typed;  // the answer to "Number of messages: ", or null when not asked
    MarkResult result;
    int unread;  // how many of the last General messages stay unread; -1: nothing changes
  };
  const Case cases[] = {
      {"mark set", "\r", MarkResult::Placed, 1},    // an empty answer means one
      {"mark set ", "7\r", MarkResult::Placed, 7},  // an empty word is no argument
      {"mark set", "-5\r", MarkResult::Left, -1},   // a typed minus is a negative count
      {"mark set -5", nullptr, MarkResult::Placed,
       5},  // while on the command line it is only a marker
      {"mark set 0", nullptr, MarkResult::Left, -1},
      {"mark set abc", nullptr, MarkResult::Left, -1},
      {"mark s 2", nullptr, MarkResult::Placed, 2},
      {"mark set 99999999999", nullptr, MarkResult::Placed,
       kGeneralSize},  // all of it, not a wrapped count
  };
  for (const Case& c : cases) {
    MarkHarness h;
    h.setFlags(std::string(kMessages, 'r'));
    if (c.typed) h.console.type(c.typed);
    EXPECT_EQ(h.mark(c.line), c.result) << c.line;
    EXPECT_EQ(h.shows("Number of messages: "), c.typed != nullptr) << c.line;
    if (c.unread < 0) {
      EXPECT_EQ(h.general(), kAllRead) << c.line;
      EXPECT_FALSE(h.shows("Marking...")) << c.line;
    } else {
      EXPECT_EQ(h.general(), std::string(static_cast<std::size_t>(kGeneralSize - c.unread), 'r') +
                                 std::string(static_cast<std::size_t>(c.unread), 'u'))
          << c.line;
      EXPECT_EQ(h.k.readMode.currentMessage, kFirstGeneral + kGeneralSize - c.unread - 1) << c.line;
    }
    EXPECT_EQ(h.others(), "rrrr") << c.line;
  }
}

TEST(MarkMenu, SetWithEveryMessageUnreadStandsBeforeTheConference) {
  MarkHarness h;
  h.setFlags(std::string(kMessages, 'r'));
  EXPECT_EQ(h.mark("mark set 40"), MarkResult::Placed);
  EXPECT_EQ(h.general(), kAllUnread);
  EXPECT_EQ(h.k.readMode.currentMessage, kFirstGeneral - 1);
  // The header stays at this conference for read mode's status report.
  EXPECT_EQ(h.k.header.conference, "General");
}

TEST(MarkMenu, TheSubCommandsOfResultThree) {
  struct Case {
    const char* line;
    const char* typed;
    std::string before;  // General's flags before
    std::string after;
  };
  const Case cases[] = {
      // Own: to the user's name or names that begin with it; everything else read.
      {"mark own", nullptr, kAllUnread, unreadOnly({4, 5})},
      {"mark o", nullptr, kAllRead, unreadOnly({4, 5})},
      {"mark personal", nullptr, kAllRead, unreadOnly({4})},
      {"mark receiver", "other\r", kAllRead, unreadOnly({6})},
      {"mark rec", "MY NAME\r", kAllRead, unreadOnly({4})},
      {"mark author", "ann author\r", kAllRead, unreadOnly({3, 6, 9, 12, 15, 18, 21, 24})},
      {"mark unread", nullptr, kAllRead, kAllUnread},
      {"mark subject ab", nullptr, kAllRead, unreadOnly({8, 9, 10})},
      {"mark su", "AB\r", kAllRead, unreadOnly({8, 9, 10})},
      {"mark subject 2", nullptr, kAllRead, unreadOnly({2, 12, 20, 21, 22, 23, 24, 25})},
  };
  for (const Case& c : cases) {
    MarkHarness h;
    h.setFlags(std::string(kFirstGeneral, 'u') + c.before + "uu");
    if (c.typed) h.console.type(c.typed);
    EXPECT_EQ(h.mark(c.line), MarkResult::Placed) << c.line;
    EXPECT_EQ(h.general(), c.after) << c.line;
    EXPECT_EQ(h.others(), "uuuu") << c.line;
    EXPECT_EQ(h.k.readMode.currentMessage, kFirstGeneral) << c.line;
    EXPECT_EQ(h.k.header.conference, "General") << c.line;
    EXPECT_EQ(h.console.keysLeft(), 0u) << c.line;
  }
}

TEST(MarkMenu, WorksOnThePadWithoutTheSummaryFile) {
  MarkHarness set(false);
  EXPECT_EQ(set.mark("mark set 10"), MarkResult::Placed);
  EXPECT_EQ(set.general(), std::string(15, 'r') + std::string(10, 'u'));
  EXPECT_EQ(set.others(), "uuuu");

  MarkHarness own(false);
  EXPECT_EQ(own.mark("mark own"), MarkResult::Placed);
  EXPECT_EQ(own.general(), unreadOnly({4, 5}));

  MarkHarness subject(false);
  subject.setFlags(std::string(kMessages, 'r'));
  EXPECT_EQ(subject.mark("mark subject ab"), MarkResult::Placed);
  EXPECT_EQ(subject.general(), unreadOnly({8, 9, 10}));
  EXPECT_EQ(subject.k.readMode.currentMessage, kFirstGeneral);
}

TEST(MarkMenu, OwnTakesTheAliasWhenThereIsOne) {
  MarkHarness h;
  h.k.config.set(cfg::yourAlias, "the alias");
  EXPECT_EQ(h.mark("mark own"), MarkResult::Placed);
  EXPECT_EQ(h.general(), unreadOnly({4, 5, 7}));
}

// Unlike the other name tests, "own" folds the national capitals too.
TEST(MarkMenu, OwnFoldsNationalLettersOfTheName) {
  MarkHarness h;
  h.k.config.set(cfg::yourName, "\x84ke \x94st");  // äke öst
  EXPECT_EQ(h.mark("mark own"), MarkResult::Placed);
  EXPECT_EQ(h.general(), unreadOnly({11}));

  MarkHarness personal;
  personal.setFlags(std::string(kMessages, 'r'));
  personal.k.config.set(cfg::yourName, "\x84ke \x94stberg");
  EXPECT_EQ(personal.mark("mark personal"), MarkResult::Placed);
  EXPECT_EQ(personal.general(), kAllRead);
}

TEST(MarkMenu, ZapMarksReadWhatTheCurrentAuthorWrote) {
  MarkHarness h;
  h.at(kFirstGeneral + 2);  // General 3, by Ann
  EXPECT_EQ(h.mark("mark zap"), MarkResult::Placed);
  std::string expected = kAllUnread;
  for (int i = 3; i <= kGeneralSize; i += 3) expected[static_cast<std::size_t>(i - 1)] = 'r';
  EXPECT_EQ(h.general(), expected);
  EXPECT_EQ(h.others(), "uuuu");  // her messages elsewhere stay unread

  MarkHarness none;
  none.noCurrent();
  EXPECT_EQ(none.mark("mark z"), MarkResult::Left);
  EXPECT_TRUE(none.shows("No current author."));
  EXPECT_EQ(none.general(), kAllUnread);
}

TEST(MarkMenu, ReadMarksTheConferenceAndStandsAtItsLastMessage) {
  MarkHarness h;
  EXPECT_EQ(h.mark("mark r"), MarkResult::MarkedRead);
  EXPECT_EQ(h.general(), kAllRead);
  EXPECT_EQ(h.others(), "uuuu");
  EXPECT_EQ(h.k.readMode.currentMessage, kFirstGeneral + kGeneralSize - 1);
  EXPECT_EQ(h.k.header.number, "25");
}

// At the start of read mode currentMessage stands before the first unread message, which
// may be the last of the conference before; the header holds the unread one's.
TEST(MarkMenu, TheConferenceIsTheHeadersWhereCurrentMessageStandsJustBeforeIt) {
  MarkHarness h;
  h.at(kFirstGeneral);
  h.k.readMode.currentMessage = kFirstGeneral - 1;
  h.noCurrent();
  EXPECT_EQ(h.mark("mark read"), MarkResult::MarkedRead);
  EXPECT_EQ(h.general(), kAllRead);
  EXPECT_EQ(h.others(), "uuuu");

  MarkHarness first;
  first.at(0);
  first.k.readMode.currentMessage = -1;
  EXPECT_EQ(first.mark("mark unread"), MarkResult::Placed);
  EXPECT_EQ(first.k.readMode.currentMessage, 0);
}

TEST(MarkMenu, DotMarksTheCurrentMessageRead) {
  MarkHarness h;
  EXPECT_EQ(h.mark("mark ."), MarkResult::Left);
  std::string expected = kAllUnread;
  expected[11] = 'r';  // General 12, the current one
  EXPECT_EQ(h.general(), expected);

  MarkHarness none;
  none.noCurrent();
  EXPECT_EQ(none.mark("mark ."), MarkResult::Left);
  EXPECT_TRUE(none.shows("No current message."));
  EXPECT_EQ(none.general(), kAllUnread);
}

TEST(MarkMenu, GunResetsEveryFlagOfThePad) {
  MarkHarness h;
  h.setFlags(std::string(kMessages, 'r'));
  EXPECT_EQ(h.mark("mark gun y"), MarkResult::Reset);
  EXPECT_EQ(h.flags(0, kMessages), std::string(kMessages, 'u'));
  EXPECT_TRUE(h.shows("Message pointers have been reset."));
  EXPECT_FALSE(h.shows("Are you sure"));

  MarkHarness asked;
  asked.setFlags(std::string(kMessages, 'r'));
  asked.console.type("y");
  EXPECT_EQ(asked.mark("mark gun"), MarkResult::Reset);
  EXPECT_TRUE(asked.shows("Are you sure you wish to reset message pointers (y/N)? y"));
  EXPECT_TRUE(asked.shows("Message pointers have been reset."));
  EXPECT_EQ(asked.flags(0, kMessages), std::string(kMessages, 'u'));

  MarkHarness declined;
  declined.setFlags(std::string(kMessages, 'r'));
  declined.console.type("\r");  // the default is No
  EXPECT_EQ(declined.mark("mark g no"), MarkResult::Left);
  EXPECT_EQ(declined.flags(0, kMessages), std::string(kMessages, 'r'));
  EXPECT_FALSE(declined.shows("have been reset"));
}

TEST(MarkMenu, AbandonedQuestionsChangeNothing) {
  for (const char* line : {"mark receiver", "mark author", "mark subject", "mark set"}) {
    for (const char* answer : {"\x1b", "\r"}) {
      MarkHarness h;
      h.setFlags(std::string(kMessages, 'r'));
      h.console.type(answer);
      const MarkResult result = h.mark(line);
      // An empty number is a count of one; everything else abandoned leaves the menu.
      if (std::string_view(line) == "mark set" && *answer == '\r') {
        EXPECT_EQ(result, MarkResult::Placed);
        continue;
      }
      EXPECT_EQ(result, MarkResult::Left) << line;
      EXPECT_EQ(h.general(), kAllRead) << line;
      EXPECT_FALSE(h.shows("Marking...")) << line;
    }
  }
}

TEST(MarkMenu, SubCommandsMatchByPrefixInTheirOrder) {
  struct Case {
    const char* line;
    MarkResult result;
  };
  // "r" is read before receiver, "s" set before subject; a word longer than the name
  // matches nothing.
  const Case cases[] = {{"mark r", MarkResult::MarkedRead},   {"mark re", MarkResult::MarkedRead},
                        {"mark rea", MarkResult::MarkedRead}, {"mark reads", MarkResult::Left},
                        {"mark p", MarkResult::Placed},       {"mark u", MarkResult::Placed},
                        {"mark xyz", MarkResult::Left},       {"mark ", MarkResult::Left}};
  for (const Case& c : cases) {
    MarkHarness h;
    EXPECT_EQ(h.mark(c.line), c.result) << c.line;
  }
  MarkHarness invalid;
  invalid.mark("mark reads");
  EXPECT_TRUE(invalid.shows("Invalid command: \"reads\" (Type '?' for help)."));
  MarkHarness empty;
  empty.mark("mark ");
  EXPECT_FALSE(empty.shows("Invalid command"));
}

TEST(MarkMenu, PromptedMenuAsksUntilAnEmptyLine) {
  MarkHarness h;
  h.console.type("nonsense\r");
  h.console.press(platform::key::kEscape);  // Esc draws the prompt again
  h.console.type(" \r");                    // blanks name nothing, but are no empty line
  h.console.type("\r");
  EXPECT_EQ(h.mark("mark"), MarkResult::Left);
  EXPECT_TRUE(h.shows("(General) Mark Command: "));
  EXPECT_TRUE(h.shows("Invalid command: \"nonsense\" (Type '?' for help)."));
  EXPECT_EQ(h.general(), kAllUnread);
  EXPECT_EQ(h.console.keysLeft(), 0u);
}

TEST(MarkMenu, PromptedMenuAsksForArgumentsExceptTheYOfGun) {
  MarkHarness h;
  h.setFlags(std::string(kMessages, 'r'));
  h.console.type("SET 10\r3\r");
  EXPECT_EQ(h.mark("mark"), MarkResult::Placed);
  EXPECT_TRUE(h.shows("Number of messages: 3"));
  EXPECT_EQ(h.general(), std::string(22, 'r') + "uuu");

  MarkHarness subject;
  subject.setFlags(std::string(kMessages, 'r'));
  subject.console.type("subject hello\rab\r");
  EXPECT_EQ(subject.mark("mark"), MarkResult::Placed);
  EXPECT_EQ(subject.general(), unreadOnly({8, 9, 10}));

  MarkHarness gun;
  gun.setFlags(std::string(kMessages, 'r'));
  gun.console.type("gun y\r");
  EXPECT_EQ(gun.mark("mark"), MarkResult::Reset);
  EXPECT_FALSE(gun.shows("Are you sure"));

  // A gun declined at the prompt asks for the next sub-command.
  MarkHarness declined;
  declined.console.type("gun\rn\r");
  EXPECT_EQ(declined.mark("mark"), MarkResult::Left);
  EXPECT_EQ(declined.console.keysLeft(), 0u);
}

TEST(MarkMenu, HelpScreenTurnsAOneShotMenuIntoThePromptedOne) {
  MarkHarness h;
  h.k.config.set(cfg::useColors, 0);
  h.dir.write("markmenu.asc", "Mark menu help\r\n");
  h.console.type("u\r");
  EXPECT_EQ(h.mark("mark ?"), MarkResult::Placed);
  EXPECT_EQ(h.general(), kAllUnread);
  EXPECT_TRUE(h.shows("Mark menu help"));
  EXPECT_TRUE(h.shows("Mark Command: u"));

  MarkHarness missing;
  missing.console.type("\r");
  EXPECT_EQ(missing.mark("mark ?"), MarkResult::Left);
  EXPECT_TRUE(missing.shows("Could not open MARKMENU.ANS for reading."));
}

TEST(MarkMenu, StaleWordsOfAnEarlierLongerLineAreNoArgument) {
  MarkHarness h;
  h.setFlags(std::string(kMessages, 'r'));
  // An earlier command line left a "y" in the third place.
  common::splitWords("view y", h.k.readMode.words);
  h.console.type("gun\rn\r");
  EXPECT_EQ(h.mark("mark"), MarkResult::Left);
  EXPECT_TRUE(h.shows("Are you sure"));
  EXPECT_EQ(h.flags(0, kMessages), std::string(kMessages, 'r'));
}

}  // namespace
}  // namespace kavrik::test
