/*
 * Joins or resigns a conference in three steps: writeMembership writes the new membership for the
 * conference file, a join or resign record is appended to the reply index, and
 * replaceConferenceFile puts the written file in place. A failure in the first step ends the
 * change before the index is touched. A failed append is reported but does not stop the
 * replacement. When the replacement fails, the record may already be in the index.
 */
#include "reader/replies/membership.h"

#include "common/conference_file.h"
#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "reader/replies/print_text.h"
#include "reader/replies/reply_index.h"

namespace kavrik {
namespace {

void changeMembership(Kavrik& k, std::string_view conference, const std::string& indexName,
                      const std::string& cnfName, bool joined) {
  // The closing line printed after each failure of the first step.
  const std::string_view aborted = joined ? "Join aborted.\n" : "Resign aborted.\n";
  const std::string cnfPath = platform::hostPath(cnfName);
  // Only Updated goes on, so nothing reaches the reply index unless the new membership was
  // written.
  switch (common::writeMembership(cnfPath, conference, joined)) {
    case common::MembershipResult::Updated:
      break;
    case common::MembershipResult::FileNotOpened:
      printText(k, "Could not open " + common::upperCase(cnfName) + " for reading.\n");
      printText(k, aborted);
      return;
    case common::MembershipResult::TempNotCreated:
    case common::MembershipResult::WriteFailed:
    case common::MembershipResult::NotReplaced:
      printText(k, "\nCould not open KAVRIK.TMP for writing.\n");
      printText(k, aborted);
      return;
  }

  // The index is opened on the host path, while messages show the name in upper case.
  const bool recorded = appendReplyRecord(
      platform::hostPath(indexName),
      membershipRecord(joined ? ReplyRecordKind::Join : ReplyRecordKind::Resign, conference));
  if (!recorded) {
    printText(k, "\nCould not open " + common::upperCase(indexName) + " for writing.\n");
  }
  if (!common::replaceConferenceFile(cnfPath)) {
    // The record is in the index, but the file still shows the old membership.
    printText(k, "\nCould not open " + common::upperCase(cnfName) + " for writing.\n");
    return;
  }
  // Reached only after the conference file was replaced, so the user learns that the file shows
  // the change but the index holds no request for it.
  if (!recorded) printText(k, ".CNF file is updated but script is not.\n");
}

}  // namespace

void joinConference(Kavrik& k, std::string_view conference, const std::string& indexName,
                    const std::string& cnfName) {
  changeMembership(k, conference, indexName, cnfName, true);
}

void resignConference(Kavrik& k, std::string_view conference, const std::string& indexName,
                      const std::string& cnfName) {
  changeMembership(k, conference, indexName, cnfName, false);
}

}  // namespace kavrik
