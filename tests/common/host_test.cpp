#include "common/host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <thread>

#include "common/recording_host.h"

namespace brix {
namespace {

TEST(HostTest, ShowFileErrorShowsTheSystemTextInAnErrorBox) {
  RecordingHost host;
  ScopedHost scoped(host);
  ShowFileError(ENOENT, "/out/Chair.srf");
  ShowFileError(EACCES, "/out/Table.furn");
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].caption, "File Error");
  EXPECT_EQ(host.messages[0].text, "File: /out/Chair.srf\nError: No such file or directory");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(host.messages[1].text, "File: /out/Table.furn\nError: Permission denied");
  EXPECT_EQ(host.log, "");
}

TEST(HostTest, ShowFileErrorWithoutAnErrorShowsNothing) {
  RecordingHost host;
  ScopedHost scoped(host);
  ShowFileError(0, "/out/Chair.srf");
  EXPECT_TRUE(host.messages.empty());
}

TEST(HostTest, ShowFileErrorCutsALongText) {
  RecordingHost host;
  ScopedHost scoped(host);
  std::string path = "/" + std::string(3000, 'p');
  ShowFileError(ENOSPC, path);
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& text = host.messages[0].text;
  EXPECT_LE(text.size(), 2048u);
  EXPECT_GE(text.size(), 2000u);
  EXPECT_EQ(text.rfind("File: /ppp", 0), 0u);
}

TEST(HostTest, SystemErrorText) {
  EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(SystemErrorText(123456), "");
}

TEST(HostTest, ScopedHostsNestAndStayOnTheirThread) {
  RecordingHost outer, inner, other;
  {
    ScopedHost a(outer);
    AppendLog("one\r\n");
    {
      ScopedHost b(inner);
      AppendLog("two\r\n");
      ShowMessage("Caption", "Text", MessageIcon::Warning);
      std::thread worker([&] {
        AppendLog("lost\r\n");  // no host on this thread: discarded
        ScopedHost c(other);
        AppendLog("three\r\n");
      });
      worker.join();
    }
    AppendLog("four\r\n");
  }
  AppendLog("discarded\r\n");
  EXPECT_EQ(outer.log, "one\r\nfour\r\n");
  EXPECT_EQ(inner.log, "two\r\n");
  ASSERT_EQ(inner.messages.size(), 1u);
  EXPECT_EQ(inner.messages[0].caption, "Caption");
  EXPECT_EQ(inner.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(other.log, "three\r\n");
}

TEST(HostTest, WaitCursorIsShownForItsScope) {
  RecordingHost host;
  ScopedHost scoped(host);
  {
    WaitCursor outer;
    EXPECT_EQ(host.waitDepth, 1);
    {
      WaitCursor inner;
      EXPECT_EQ(host.waitDepth, 2);
    }
    EXPECT_EQ(host.waitDepth, 1);
  }
  EXPECT_EQ(host.waitDepth, 0);
  EXPECT_EQ(host.waitBegins, 2);
}

TEST(HostTest, WaitCursorEndsOnTheHostItBeganOn) {
  RecordingHost first, second;
  ScopedHost a(first);
  std::optional<WaitCursor> cursor(std::in_place);
  {
    ScopedHost b(second);
    cursor.reset();
  }
  EXPECT_EQ(first.waitDepth, 0);
  EXPECT_EQ(second.waitDepth, 0);
  EXPECT_EQ(second.waitBegins, 0);
}

}  // namespace
}  // namespace brix
