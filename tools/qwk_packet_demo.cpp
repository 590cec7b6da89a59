// The packets the generator makes on its own: the demo packet a newcomer reads first, and
// bulk packets of any size for benchmarks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "tools/qwk_packet_generator.h"

namespace kavrik::qwkgen {

namespace {

// Builds one message from positional fields. replyTo defaults to 0 and status to a blank, so most
// calls below pass only seven arguments. Replies also give replyTo, the number of an earlier
// message in the same conference, and only messages 102, 105 and 206 pass a status.
Message message(std::uint32_t number, const char* date, const char* time, const char* from,
                const char* to, const char* subject, std::string text, std::uint32_t replyTo = 0,
                char status = ' ') {
  Message m;
  m.status = status;
  m.number = number;
  m.date = date;
  m.time = time;
  m.from = from;
  m.to = to;
  m.subject = subject;
  // The text is taken by value and moved in, so a temporary such as the one ringBufferText()
  // returns goes into the message without another copy.
  m.text = std::move(text);
  m.replyTo = replyTo;
  return m;
}

Conference mainBoard() {
  // The messages member starts empty in the aggregate and is filled below. Message numbers stay
  // distinct across all five demo conferences (1xx, 2xx, 3xx, 4xxx and 9xxx), so each number names
  // exactly one message in the packet.
  Conference c{0, "Main Board", {}, {}, true};
  // Threads follow replyTo: 102 and 104 answer 101, 103 answers 102, 107 answers 106 and 108
  // answers 107. Messages 105 and 109 are addressed to Demo User, the name tools/demo_workspace
  // writes into KAVRIK.CFG.
  c.messages = {
      message(101, "02-20-94", "09:12", "Sam Sysop", "All", "Welcome aboard!",
              "Hello everybody, and welcome aboard!\n"
              "\n"
              "This board is a small, friendly place for people who like to read\n"
              "their mail offline. Grab a packet, read at your own pace, write\n"
              "your replies, and send them back whenever you call again.\n"
              "\n"
              "A few house rules:\n"
              "  * Be kind. Everyone was a newcomer once.\n"
              "  * Keep each conference on its topic.\n"
              "  * Quote only what you answer.\n"
              "\n"
              "Have fun, and drop me a line if anything is unclear.\n"
              "\n"
              "Sam\n"),
      message(102, "02-20-94", "11:40", "Ann Walker", "Sam Sysop", "Re: Welcome aboard!",
              "Thanks Sam! Great to see the board up and running again.\n"
              "The new conference list looks tidy.\n"
              "\n"
              "Ann\n",
              101, '-'),
      message(103, "02-20-94", "12:05", "Sam Sysop", "Ann Walker", "Re: Welcome aboard!",
              "Glad you like it, Ann. The old hard disk finally gave up, so I\n"
              "took the chance to clean up the conferences while I was at it.\n"
              "\n"
              "Sam\n",
              102),
      message(104, "02-21-94", "20:31", "Bob Tanaka", "All", "Re: Welcome aboard!",
              "Count me in. Offline reading saves me a fortune on the phone bill.\n", 101),
      message(105, "02-22-94", "08:02", "Sam Sysop", "Demo User", "Your account is ready",
              "Hi Demo User,\n"
              "\n"
              "your account is set up and your first packet is waiting for you -\n"
              "in fact, you are reading it right now.\n"
              "\n"
              "Every message you answer goes into a reply packet that you upload\n"
              "on your next call. Nothing leaves your machine until then, so take\n"
              "your time.\n"
              "\n"
              "Enjoy,\n"
              "Sam\n",
              0, '+'),
      message(106, "02-25-94", "18:44", "Carla Reyes", "All", "Weekend meetup?",
              "Anyone up for a meetup at the pizza place on Saturday? Around 6pm?\n"
              "Bring your old disks, we could swap shareware.\n"),
      message(107, "02-25-94", "19:10", "Dave Okafor", "Carla Reyes", "Re: Weekend meetup?",
              "> Anyone up for a meetup at the pizza place on Saturday?\n"
              "\n"
              "I'm in. I will bring a box of 3.5\" disks nobody wants anymore.\n",
              106),
      message(108, "02-25-94", "21:57", "Carla Reyes", "Dave Okafor", "Re: Weekend meetup?",
              "Great, see you there. I'll reserve the big table.\n", 107),
      message(109, "03-01-94", "07:30", "Ann Walker", "Demo User", "Hello from a regular",
              "Hi there, and welcome!\n"
              "\n"
              "If you have questions about the board, the Newcomers conference is\n"
              "the place to ask. We don't bite.\n"
              "\n"
              "Ann\n"),
  };
  return c;
}

Conference newcomers() {
  // Numbered 1, right after the main board's 0. Here 203 answers 202, 205 answers 204 and 206
  // answers 205, so one thread is three messages deep.
  Conference c{1, "Newcomers", {}, {}, true};
  c.messages = {
      message(201, "02-21-94", "10:00", "Sam Sysop", "All", "How to read offline",
              "Reading offline in three steps:\n"
              "\n"
              "1. Call the board and download your mail packet.\n"
              "2. Hang up and read it with your offline reader.\n"
              "3. Write replies; they are packed for you when you finish.\n"
              "\n"
              "Next time you call, upload the reply packet and download a new one.\n"),
      message(202, "02-23-94", "16:20", "Eve Lindqvist", "All", "First time here",
              "Hello! I just found this board through a friend. I mostly read\n"
              "the Programming conference. Nice to meet you all.\n"),
      message(203, "02-23-94", "17:02", "Ann Walker", "Eve Lindqvist", "Re: First time here",
              "Welcome Eve! Grace posts the best stuff over in Programming.\n", 202),
      message(204, "02-24-94", "22:15", "Frank Moss", "All", "What is a QWK packet?",
              "Silly question maybe, but what exactly is in a QWK packet?\n"),
      message(205, "02-25-94", "09:03", "Sam Sysop", "Frank Moss", "Re: What is a QWK packet?",
              "Not silly at all. A QWK packet is an archive with a few files:\n"
              "\n"
              "  CONTROL.DAT   the board's name and the list of conferences\n"
              "  MESSAGES.DAT  all messages, in blocks of 128 bytes\n"
              "  nnn.NDX       one index per conference, pointing into MESSAGES.DAT\n"
              "\n"
              "Your reader unpacks it and shows you the messages. Your replies go\n"
              "back in a .REP packet.\n",
              204),
      message(206, "02-25-94", "12:48", "Frank Moss", "Sam Sysop", "Re: What is a QWK packet?",
              "Thanks, that clears it up!\n", 205, '-'),
  };
  return c;
}

// Returns the longest text of the demo packet, many lines long, so the packet holds one body far
// larger than its neighbours.
std::string ringBufferText() {
  std::string text =
      "A question came up last week about ring buffers, so here is a longer\n"
      "write-up. Grab a coffee, this one needs a few pages.\n"
      "\n"
      "THE IDEA\n"
      "--------\n"
      "A ring buffer is a fixed array with two positions: where the next byte\n"
      "is written (head) and where the next byte is read (tail). Both move\n"
      "forward and wrap around at the end of the array. Nothing is ever\n"
      "shifted, so adding and removing are both constant time.\n"
      "\n"
      "THE CODE\n"
      "--------\n"
      "    #define SIZE 256            /* a power of two */\n"
      "\n"
      "    static unsigned char buf[SIZE];\n"
      "    static unsigned head, tail;  /* free-running counters */\n"
      "\n"
      "    int put(unsigned char c)\n"
      "    {\n"
      "        if (head - tail == SIZE) return 0;   /* full */\n"
      "        buf[head++ & (SIZE - 1)] = c;\n"
      "        return 1;\n"
      "    }\n"
      "\n"
      "    int get(unsigned char *c)\n"
      "    {\n"
      "        if (head == tail) return 0;          /* empty */\n"
      "        *c = buf[tail++ & (SIZE - 1)];\n"
      "        return 1;\n"
      "    }\n"
      "\n"
      "WHY FREE-RUNNING COUNTERS\n"
      "-------------------------\n"
      "Many books keep head and tail inside the array and then need a\n"
      "special case to tell a full buffer from an empty one. With counters\n"
      "that simply keep counting, head - tail is always the number of bytes\n"
      "waiting, even after the counters wrap around, because unsigned\n"
      "arithmetic is modulo 2^n. That only works when SIZE divides 2^n,\n"
      "hence the power of two.\n"
      "\n"
      "INTERRUPTS\n"
      "----------\n"
      "The classic use is a serial port: the interrupt handler calls put()\n"
      "for every byte that arrives, and the main program calls get() when\n"
      "it has time. As long as only the handler writes head and only the\n"
      "main program writes tail, no locking is needed on a single CPU.\n"
      "Make both variables volatile, though, or the compiler may keep a\n"
      "stale copy in a register.\n"
      "\n"
      "SIZING\n"
      "------\n"
      "At 9600 bps a byte arrives roughly every millisecond. If your main\n"
      "loop can stall for 100 ms while it writes to disk, you need at least\n"
      "100 bytes of room; 256 leaves a comfortable margin. At 14400 bps\n"
      "make it 512.\n"
      "\n"
      "COMMON MISTAKES\n"
      "---------------\n"
      "  1. Using a size that is not a power of two with the mask trick.\n"
      "  2. Reading head twice in get() while the handler changes it.\n"
      "  3. Forgetting that put() can fail and silently dropping bytes.\n"
      "  4. Growing the buffer with realloc() while an interrupt is live.\n"
      "\n"
      "That's it. Questions welcome, as always.\n"
      "\n"
      "Grace\n";
  return text;
}

Conference programming() {
  // Conference numbers are not consecutive: the demo jumps from 1 to 7 and later to 1001 and
  // 10001, so a conference's number differs from its position in packet.conferences (7 sits at
  // index 2).
  Conference c{7, "Programming", {}, {}, true};
  c.messages = {
      message(301, "02-26-94", "23:05", "Grace Hu", "All", "Ring buffers in C", ringBufferText()),
      message(302, "02-27-94", "08:15", "Dave Okafor", "Grace Hu", "Re: Ring buffers in C",
              "> Make both variables volatile, though\n"
              "\n"
              "That one bit me last year. Took two evenings to find. Great post.\n",
              301),
      message(303, "02-27-94", "10:40", "Grace Hu", "Dave Okafor", "Re: Ring buffers in C",
              "Two evenings is nothing, mine took a whole week!\n", 302),
      message(304, "02-28-94", "19:20", "Hank Peters", "All", "Favourite editor?",
              "What do you all use for writing code? I'm still on the editor that\n"
              "came with my compiler and wonder what I'm missing.\n"),
      message(305, "02-28-94", "20:02", "Ann Walker", "Hank Peters", "Re: Favourite editor?",
              "Whatever you know best. I switch every few years and regret it.\n", 304),
      message(306, "03-01-94", "13:37", "Bob Tanaka", "Hank Peters", "Re: Favourite editor?",
              "Anything with a good search and replace. Macros are a bonus.\n", 304),
  };
  return c;
}

// Each row is a control sequence followed by bytes above 0x7F, so the text is not plain ASCII. The
// reset sequence before the signature keeps that line from inheriting the last row's attributes.
std::string sunsetArt() {
  // ESC followed by '[' opens each control sequence. Every parameter list below starts with 0,
  // which resets attributes, so no row depends on the row before it.
  const std::string esc = "\x1B[";
  std::string art = "Made this one last night. View it with ANSI colours on!\n\n";
  art += esc + "0;1;33m" + "          \xDC\xDC\xDB\xDB\xDB\xDB\xDC\xDC\n";
  art += esc + "0;33m" + "        \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\n";
  art += esc + "0;31m" + "      \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\n";
  art += esc + "0;1;31m" +
         "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF"
         "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\n";
  art += esc + "0;34m" +
         "\xB0\xB0\xB1\xB1\xB2\xB2\xB2\xB1\xB1\xB0\xB0\xB0\xB1\xB1\xB2\xB2\xB2"
         "\xB1\xB1\xB0\xB0\xB0\xB1\xB1\xB2\xB2\xB2\xB1\xB1\n";
  art += esc + "0;1;34m" +
         "\xB0\xB1\xB2\xB2\xB1\xB0\xB0\xB1\xB2\xB2\xB1\xB0\xB0\xB1\xB2\xB2\xB1"
         "\xB0\xB0\xB1\xB2\xB2\xB1\xB0\xB0\xB1\xB2\xB2\xB1\n";
  art += esc + "0m" + "\n   -= sunset over the bay =-   by Ivy\n";
  return art;
}

Conference retroComputing() {
  // A four-digit conference number, with message numbers in the 4000s.
  Conference c{1001, "Retro Computing", {}, {}, true};
  c.messages = {
      message(4001, "02-27-94", "21:00", "Ivy Chen", "All", "ANSI art: sunset", sunsetArt()),
      message(4002, "02-28-94", "07:45", "Bob Tanaka", "Ivy Chen", "Re: ANSI art: sunset",
              "Lovely colours! How long did that take you?\n", 4001),
      message(4003, "03-01-94", "18:30", "Jack Olsen", "All", "My 386 still runs",
              "Fired up my old 386SX/16 today. 2 MB of RAM, a 40 MB disk, and it\n"
              "still boots in under ten seconds. They don't make them like that.\n"),
      message(4004, "03-01-94", "19:12", "Ivy Chen", "Jack Olsen", "Re: My 386 still runs",
              "Mine has a turbo button that does nothing. I love it anyway.\n", 4003),
  };
  return c;
}

Conference vintageGames() {
  // The largest conference number of the demo; writeBulkPacket reuses 10001 for its fifth
  // conference. Message 9004 here is a third message addressed to Demo User.
  Conference c{10001, "Net: Vintage Games", {}, {}, true};
  c.messages = {
      message(9001, "02-28-94", "22:22", "Kim Novak", "All", "Best door game ever?",
              "Settle it once and for all: which door game kept you up the latest?\n"),
      message(9002, "03-01-94", "01:14", "Leo Brandt", "Kim Novak", "Re: Best door game ever?",
              "The space trading one. I still dream of port prices.\n", 9001),
      message(9003, "03-01-94", "09:50", "Kim Novak", "Leo Brandt", "Re: Best door game ever?",
              "Ha! Same here. My record was 40 turns a day without losing a ship.\n", 9002),
      message(9004, "03-02-94", "20:05", "Leo Brandt", "Demo User", "Join us next week?",
              "Hi Demo User, we're starting a new league next Monday.\n"
              "Want to join? Just reply here.\n\n"
              "Leo\n"),
  };
  return c;
}

// Words for bulk texts: common English, so the texts look like mail.
constexpr const char* kWords[] = {
    "the",     "board",      "message", "reply", "packet",  "offline", "reader", "modem",
    "tonight", "about",      "would",   "think", "really",  "people",  "system", "again",
    "thanks",  "question",   "program", "file",  "disk",    "version", "works",  "fine",
    "sysop",   "conference", "today",   "just",  "because", "still",   "never",  "always"};

// A small deterministic generator, the same on every platform.
struct Lcg {
  // Any seed is valid, zero included. The whole sequence follows from it, so the same seed always
  // yields the same output.
  std::uint32_t state;
  std::uint32_t next() {
    // uint32_t arithmetic wraps modulo 2^32 by the language rules, which keeps the sequence
    // identical on every platform.
    state = state * 1103515245u + 12345u;
    // Returns bits 16 to 30, so results lie in 0..32767. Example: from state 1 the state becomes
    // 1103527590, and 1103527590 >> 16 is 16838, which the mask leaves unchanged.
    return (state >> 16) & 0x7FFF;
  }
};

// Picks words by next() modulo the 32 entries of kWords and packs them into lines of at most 72
// characters before each newline.
std::string bulkText(Lcg& random, int bytes) {
  std::string text;
  std::string line;
  // The check looks only at text, which grows only when a full line is flushed. Words are
  // therefore drawn until the flushed lines reach bytes. With bytes = 1, the result is one full
  // line plus the word that did not fit on it.
  while (static_cast<int>(text.size()) < bytes) {
    const char* word = kWords[random.next() % std::size(kWords)];
    // The +1 counts the joining space. When the word would push the line past 72, the line is
    // flushed first. An empty line is never flushed, because every word is far shorter than 72.
    if (line.size() + std::strlen(word) + 1 > 72) {
      text.append(line).push_back('\n');
      line.clear();
    }
    // A space goes only between words, so no line starts or ends with one.
    if (!line.empty()) line.push_back(' ');
    line.append(word);
  }
  // After the loop the pending line always holds a word, so the result can exceed bytes by up to
  // one line. With bytes <= 0 the loop never runs and the text is empty.
  if (!line.empty()) text.append(line).push_back('\n');
  return text;
}

}  // namespace

Packet demoPacket() {
  Packet packet;
  // Conferences are listed in number order 0, 1, 7, 1001, 10001. bbsName is left at its default
  // here, whereas writeBulkPacket sets one.
  packet.conferences = {mainBoard(), newcomers(), programming(), retroComputing(), vintageGames()};
  return packet;
}

std::vector<std::string> writeBulkPacket(const std::filesystem::path& directory, int messageCount,
                                         int averageTextBytes, unsigned seed, int conferenceCount) {
  Packet packet;
  packet.bbsName = "Kavrik Bulk BBS";
  // The first five conference numbers are 0, 1, 2, 1001 and 10001. Further ones are 100000 plus
  // their index, so 7 conferences give 0, 1, 2, 1001, 10001, 100005 and 100006.
  constexpr std::array<std::uint32_t, 5> kFirstNumbers = {0, 1, 2, 1001, 10001};
  // std::max turns a count of zero or less into one conference, so the loop below always has a
  // conference to index.
  for (int i = 0; i < std::max(conferenceCount, 1); ++i) {
    const std::uint32_t number =
        i < 5 ? kFirstNumbers[static_cast<std::size_t>(i)] : 100000 + static_cast<std::uint32_t>(i);
    packet.conferences.push_back(
        Conference{number, "Conference " + std::to_string(number), {}, {}, true});
  }
  // The writer is created with the packet's default options before any message exists; messages
  // then reach it one at a time through add.
  PacketWriter writer(directory, packet.options);
  // Seeded by the caller; kavrik-qwk-generator passes 1, so its bulk packets are reproducible.
  Lcg random{seed};
  for (int i = 0; i < messageCount; ++i) {
    // Like a real packet, MESSAGES.DAT holds one conference after the other.
    const std::size_t which = static_cast<std::size_t>(i) * packet.conferences.size() /
                              static_cast<std::size_t>(messageCount);
    // Messages go to conferences in runs of nearly equal length. With 10 messages and 5
    // conferences, i = 0 and 1 go to the first, 2 and 3 to the second, and so on up to 8 and 9 in
    // the last. Since i < messageCount, the index stays below the number of conferences, and
    // messageCount 0 never divides.
    const Conference& conference = packet.conferences[which];
    Message m;
    // Numbers run from 1 to messageCount across all conferences, so each is unique in the packet.
    m.number = static_cast<std::uint32_t>(i + 1);
    // Random draws happen in a fixed order: sender, subject, length, then the words of the text.
    // Reordering them changes every generated packet for a given seed.
    m.from = "Writer " + std::to_string(random.next() % 50);
    // Every seventh message, starting with the first, is addressed to Demo User, the name the demo
    // workspace configures.
    m.to = i % 7 == 0 ? "Demo User" : "All";
    m.subject = "Topic " + std::to_string(random.next() % 200);
    // Each message except every third replies to the one just before it, whose number is i.
    // Message 2 replies to 1, 3 to 2, and message 4 starts anew with 0.
    m.replyTo = i % 3 == 0 ? 0 : static_cast<std::uint32_t>(i);
    // Lengths run from half the average to one and a half times it. With the default 1800 the
    // result is 900 plus 0..1800, so 900 to 2700.
    const int length =
        averageTextBytes / 2 +
        static_cast<int>(random.next() % static_cast<unsigned>(averageTextBytes + 1));
    // bulkText can run past length by up to one line, because it always finishes the line in
    // progress.
    m.text = bulkText(random, length);
    // Messages arrive in conference order, because which never decreases as i grows.
    writer.add(conference.number, m);
  }
  // finish is given the packet only after every add. Its conferences list every conference even
  // when a small messageCount left some of them without messages.
  if (!writer.finish(packet)) return {};
  return writer.files();
}

}  // namespace kavrik::qwkgen
