/*
 * Drives the reporting helpers against a recording host, which keeps messages, log text and the
 * wait cursor's depth for inspection. File errors must arrive as message boxes, log lines must go
 * to the host of the context they were given, and wait cursors must nest by scope.
 */
#include "common/host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "common/recording_host.h"
#include "common/run_context.h"
#include "tests/support/platform_skips.h"

namespace brix {
namespace {

TEST(HostTest, ShowFileErrorShowsTheSystemTextInAnErrorBox) {
  BRIX_SKIP_ON_WINDOWS("its texts are those of POSIX error codes");
  RecordingHost host;
  ShowFileError(host, ENOENT, "/out/Chair.srf");
  ShowFileError(host, EACCES, "/out/Table.furn");
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].caption, "File Error");
  EXPECT_EQ(host.messages[0].text, "File: /out/Chair.srf\nError: No such file or directory");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(host.messages[1].text, "File: /out/Table.furn\nError: Permission denied");
  // The error goes to the message box alone; nothing is written to the log as well.
  EXPECT_EQ(host.log, "");
}

TEST(HostTest, ShowFileErrorWithoutAnErrorShowsNothing) {
  RecordingHost host;
  // Code 0 means no error, so no box may appear even though a path is given.
  ShowFileError(host, 0, "/out/Chair.srf");
  EXPECT_TRUE(host.messages.empty());
}

TEST(HostTest, ShowFileErrorCutsALongText) {
  RecordingHost host;
  std::string path = "/" + std::string(3000, 'p');
  ShowFileError(host, ENOSPC, path);
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& text = host.messages[0].text;
  EXPECT_LE(text.size(), 2048u);
  // The lower bound makes sure the text is cut near the limit rather than dropped, and the next
  // check that its beginning is what survives.
  EXPECT_GE(text.size(), 2000u);
  EXPECT_EQ(text.rfind("File: /ppp", 0), 0u);
}

TEST(HostTest, SystemErrorText) {
  BRIX_SKIP_ON_WINDOWS("its texts are those of POSIX error codes");
  EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
  // A code the system does not know gives an empty string, not a generic "unknown error" text.
  EXPECT_EQ(SystemErrorText(123456), "");
}

TEST(HostTest, RunContextReportsThroughItsHostAndItsCopiesThroughTheirs) {
  RecordingHost first, second;
  const RunContext run(first);
  // WithHost leaves the context it is called on unchanged: "one" still reaches the first host
  // after this line.
  const RunContext item = run.WithHost(second);
  AppendLog(run, "one\r\n");
  AppendLog(item, "two\r\n");
  ShowMessage(item, "Caption", "Text", MessageIcon::Warning);
  EXPECT_EQ(first.log, "one\r\n");
  EXPECT_EQ(second.log, "two\r\n");
  ASSERT_EQ(second.messages.size(), 1u);
  EXPECT_EQ(second.messages[0].caption, "Caption");
  EXPECT_EQ(second.messages[0].icon, MessageIcon::Warning);
  // A context made without a host reports to nobody.
  AppendLog(RunContext{}, "discarded\r\n");
}

TEST(HostTest, WaitCursorIsShownForItsScope) {
  RecordingHost host;
  {
    WaitCursor outer(host);
    EXPECT_EQ(host.waitDepth, 1);
    {
      WaitCursor inner(host);
      EXPECT_EQ(host.waitDepth, 2);
    }
    // Leaving the inner scope takes the depth from 2 to 1, so the cursor stays until the outer one
    // ends too.
    EXPECT_EQ(host.waitDepth, 1);
  }
  EXPECT_EQ(host.waitDepth, 0);
  // Counts both constructions and, unlike the depth, does not fall again.
  EXPECT_EQ(host.waitBegins, 2);
}

}  // namespace
}  // namespace brix
