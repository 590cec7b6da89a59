#!/usr/bin/env python3
"""Writes Kavrik's help screens into this folder, byte for byte.

Each screen exists twice: NAME.asc in plain ASCII for a reader without colours, and
NAME.ans with the same text in ANSI.SYS colours and code page 437 rules. Both are DOS text
files (CR LF). Kavrik shows a screen from the top of a cleared screen and writes its
prompt below it, so a screen keeps to 23 lines of at most 79 characters.

Edit the texts here and run the script again: python3 help/make_help_screens.py
"""

import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
WIDTH = 79
MAX_LINES = 23

# ANSI.SYS colours of each kind of text: the foreground (30-37, bold for the bright half)
# and, for the title bar, the background.
STYLES = {
    "title": "0;1;33;44",  # yellow on blue
    "rule": "0;36",  # cyan
    "head": "0;1;32",  # light green, as the command names of the prompts
    "cmd": "0;1;37",  # white
    "arg": "0;36",  # cyan
    "desc": "0;37",  # light grey
    "note": "0;32",  # green
}
RULE_ANS = b"\xc4"  # the single horizontal line of code page 437
RULE_ASC = b"-"


def title_line(name):
    text = f" Kavrik: {name}"
    return [("title", text.ljust(WIDTH))]


def rule_line():
    return [("rule", None)]


def head_line(text):
    return [("head", text)]


def note_lines(*texts):
    return [[("note", text)] for text in texts]


def entry(command, argument, description, width):
    """One command: its name, its words (may be empty) and a description, the
    description starting at the given column offset."""
    used = len(command) + (len(argument) + 1 if argument else 0)
    segments = [("cmd", command)]
    if argument:
        segments.append(("arg", " " + argument))
    segments.append(("desc", " " * (width - used) + description))
    return segments


def one_column(entries, indent=2):
    width = max(len(c) + (len(a) + 1 if a else 0) for c, a, _ in entries) + 2
    return [[("desc", " " * indent)] + entry(c, a, d, width) for c, a, d in entries]


def two_columns(left, right, indent=1, gap=1):
    """Commands listed down the left column, then down the right one, so that the
    order of the list is the order in which Kavrik tries them."""
    left_width = max(len(c) + (len(a) + 1 if a else 0) for c, a, _ in left) + 2
    right_width = max(len(c) + (len(a) + 1 if a else 0) for c, a, _ in right) + 2
    left_span = left_width + max(len(d) for _, _, d in left)
    lines = []
    for i in range(max(len(left), len(right))):
        segments = [("desc", " " * indent)]
        if i < len(left):
            c, a, d = left[i]
            segments += entry(c, a, d, left_width)
        if i < len(right):
            if i < len(left):
                segments.append(("desc", " " * (left_span - left_width - len(d) + gap)))
            else:
                segments.append(("desc", " " * (left_span + gap)))
            c, a, d = right[i]
            segments += entry(c, a, d, right_width)
        lines.append(segments)
    return lines


READ_MENU = (
    [title_line("Read mode commands"), rule_line()]
    + two_columns(
        [
            ("?", "", "This help screen"),
            ("save", "[file]", "Save message to a file"),
            ("view", "[all]", "List the messages"),
            ("mark", "[what]", "Mark menu (mark ?)"),
            ("reply", "", "Answer this message"),
            ("enter", "[name]", "Write a new message"),
            ("pick", "", "Read by subject"),
            ("os", "", "Go to the shell"),
            ("command", "[/sfile] cmd", "Run one shell command"),
            ("areainfo", "", "Conference status"),
            ("show", "[all]", "Status of conferences"),
            ("split", "[file]", "Rest of pad to a file"),
            ("resign", "[conf]", "Resign a conference"),
        ],
        [
            ("join", "[conf]", "Go to a conference"),
            ("replies", "", "Your replies"),
            ("next", "", "Next conference"),
            ("<", "", "Message it answers"),
            (">", "", "A reply to this one"),
            ("-", "", "Previous message"),
            (".", "", "Show message again"),
            ("goodbye", "", "End the session"),
            ("+", "", "Next message"),
            ("sysinfo", "", "System information"),
            ("find", "[text]", "Search the pad"),
            ("<Enter>", "", "Next unread message"),
            ("123", "", "Message number 123"),
        ],
        gap=2,
    )
    + [[]]
    + note_lines(
        "Words in [ ] are optional. Commands may be shortened to their first letters;",
        "they are tried down the left column, then the right, and the first one that",
        "fits is taken: r = reply, repli = replies, s = save, sh = show, g = goodbye.",
        "'view all' lists read messages too; 'command /sfile cmd' first saves this",
        "message to file for cmd. 'join' goes to a conference or joins a new one.",
        "'find text' searches the pad on from this message; 'find' searches again.",
    )
)

MARK_MENU = (
    [title_line("Mark menu"), rule_line()]
    + one_column(
        [
            ("?", "", "This help screen"),
            ("gun", "[y]", "Mark every message of the pad unread (y: without asking)"),
            ("read", "", "Mark the whole conference read"),
            ("own", "", "Leave only the messages to you unread"),
            (".", "", "Mark the current message read"),
            ("zap", "", "Mark read every message from this message's author"),
            ("receiver", "", "Mark unread the messages to a name you type"),
            ("personal", "", "Mark unread the messages to your name"),
            ("author", "", "Mark unread the messages from a name you type"),
            ("unread", "", "Mark the whole conference unread"),
            ("set", "[n]", "Leave only the last n messages unread"),
            ("subject", "[text]", "Mark unread the messages whose subject holds the text"),
        ]
    )
    + [[]]
    + note_lines(
        "Every command works on the current conference. Type 'mark' at the Read prompt",
        "for the Mark prompt, or the whole command at once: 'mark set 10'. At the Mark",
        "prompt 'set' and 'subject' ask for their number or text.",
        "Commands may be shortened: r = read, rec = receiver, s = set, su = subject.",
        "An empty line at the Mark prompt goes back to reading.",
    )
)

REPLY_MENU = (
    [title_line("Replies mode commands"), rule_line()]
    + one_column(
        [
            ("+", "or <Enter>", "Show the next reply"),
            ("-", "", "Show the previous reply"),
            (".", "", "Show the current reply again"),
            ("next", "", "Back to reading, at the next unread message"),
            ("goodbye", "", "End the session"),
            ("move", "[n [conference]]", "Move reply n to another conference"),
            ("modify", "[n]", "Change subject and privacy of reply n, then edit it"),
            ("kill", "[n]", "Delete reply n"),
            ("os", "", "Go to the shell (type exit to come back)"),
            ("read", "", "Back to read mode"),
            ("?", "", "This help screen"),
            ("123", "", "Show reply number 123"),
        ]
    )
    + [[]]
    + note_lines(
        "n is a reply number; without it the current reply is meant (the first when",
        "none was shown yet). Commands may be shortened: m or mo = move, mod = modify.",
        "Moving, changing and deleting take effect at once; there is no undo.",
    )
)

PICK_MENU = (
    [title_line("Pick by subject"), rule_line()]
    + [head_line("At the Pick prompt, while reading a subject:")]
    + one_column(
        [
            ("quit", "(or Esc)", "Back to the subject list"),
            ("-", "", "Previous message of this subject"),
            (".", "", "Show the current message again"),
            ("+", "", "Next message of this subject"),
            ("reply", "", "Answer the current message"),
            ("goodbye", "", "End the session"),
            ("enter", "[name]", "Write a new message"),
            ("?", "", "This help screen"),
            ("os", "", "Go to the shell (type exit to come back)"),
            ("save", "[file]", "Save the current message to a file"),
            ("<Enter>", "", "Next message; after the last, back to the list"),
        ]
    )
    + [[]]
    + [head_line("In the subject list (Msgs: unread messages, Own: those to you):")]
    + two_columns(
        [
            ("Up, Down", "", "Move one subject"),
            ("PgUp, PgDn", "", "Move one page"),
            ("Enter", "", "Read the subject"),
            ("Esc", "", "Back to reading"),
        ],
        [
            ("M", "", "Mark the subject read"),
            ("U", "", "Mark the subject unread"),
            ("A", "", "Mark the whole conference read"),
            ("N", "", "Next conference"),
        ],
        indent=2,
        gap=4,
    )
)


def render(lines, coloured):
    out = bytearray()
    for number, segments in enumerate(lines, 1):
        style = None
        for kind, text in segments:
            if coloured and kind != style:
                out += f"\x1b[{STYLES[kind]}m".encode("ascii")
                style = kind
            if text is None:
                out += (RULE_ANS if coloured else RULE_ASC) * WIDTH
            elif coloured or kind != "title":
                out += text.encode("ascii")
            else:
                out += text.rstrip().encode("ascii")  # the bar's blue needs its blanks
        if coloured and number == len(lines):
            out += b"\x1b[0m"
        out += b"\r\n"
    return bytes(out)


def check(name, data):
    lines = data.split(b"\r\n")
    assert lines[-1] == b"", name
    lines = lines[:-1]
    assert len(lines) <= MAX_LINES, f"{name}: {len(lines)} lines"
    for line in lines:
        shown = re.sub(rb"\x1b\[[0-9;]*m", b"", line)
        assert len(shown) <= WIDTH, f"{name}: {len(shown)} characters: {shown!r}"
        assert b"\n" not in line and b"\r" not in line, name


def main():
    screens = {
        "readmenu": READ_MENU,
        "markmenu": MARK_MENU,
        "replymnu": REPLY_MENU,
    }
    files = {}
    for base, lines in screens.items():
        files[f"{base}.asc"] = render(lines, coloured=False)
        files[f"{base}.ans"] = render(lines, coloured=True)
    # Pick by subject always shows its one screen, coloured or not.
    files["PICKMENU.ANS"] = render(PICK_MENU, coloured=True)
    for name, data in files.items():
        check(name, data)
        (HERE / name).write_bytes(data)


if __name__ == "__main__":
    main()
