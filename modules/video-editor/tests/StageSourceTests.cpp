// Source staging: a real MP4 made by ffmpeg and random sources of sizes
// around the chunk boundaries copied byte for byte with the fingerprint
// openssl gives, every refusal of a source (none leaves a job or
// a folder once the job has finished), and the 200 MiB limit.

#include <filesystem>
#include <random>

#include "appframework/Task.h"
#include "foundation/NSError.h"
#include "testsupport/Process.h"
#include "video-editor/EditError.h"
#include "video-editor/StageSource.h"
#include "video-editor/tests/VideoEditorFixture.h"

namespace quorin::videoeditor {
namespace {

class StageSourceTest : public VideoEditorFixture {
 protected:
  // Stages as a job body does: reserve, stage, finish without keeping.
  // Answers "ok <fingerprint>" or what failed.
  std::string stage(const std::string& sourceUri) {
    // Reserves the job first, as a job body does. stageSource needs the reserved folder and writes
    // the copy into it.
    const auto folder = registry.reserveJob(kJobA);
    std::string outcome;
    try {
      const auto staged = stageSource(registry, kJobA, sourceUri, folder);
      outcome = "ok " + staged.fingerprint;
      // The copy's details are recorded only on success. On a refusal they keep their values from
      // an earlier call.
      stagedCopy = *staged.sourceCopy.path();
      copyPermissions = permissions(stagedCopy);
      copyBytes = testsupport::readFile(stagedCopy);
    } catch (const EditError& error) {
      outcome = error.code();
    } catch (const appframework::CancellationError&) {
      outcome = "cancelled";
    } catch (const foundation::NSError& error) {
      // Any other failure is reported as domain:code. A missing file, for example, gives
      // NSPOSIXErrorDomain:2, the POSIX code for "no such file".
      outcome = error.domain() + ":" + std::to_string(error.code());
    }
    // Measured before finishJob, because finishing without keeping removes the folder. This is
    // updated on every call, whether staging succeeded or failed.
    copiedSoFar = folderBytes(jobFolder(kJobA));
    // Finishing without keeping frees kJobA again, so stage() can be called repeatedly within one
    // test.
    registry.finishJob(kJobA, folder, false);
    return outcome;
  }

  static std::uintmax_t folderBytes(const std::filesystem::path& folder) {
    std::uintmax_t total = 0;
    // Sums the top-level entries only; a job folder holds its files directly.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) total += entry.file_size();
    return total;
  }

  static std::string opensslDigest(const std::filesystem::path& file) {
    const auto result = testsupport::runProcess({"openssl", "dgst", "-sha256", "-r", file.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // With -r, openssl prints the hex digest first. SHA-256 is 32 bytes, so the digest is 64
    // characters, which are compared with the fingerprint.
    return result.out.substr(0, 64);
  }

  JobRegistry registry;
  std::string stagedCopy;
  unsigned copyPermissions = 0;
  std::string copyBytes;
  std::uintmax_t copiedSoFar = 0;
};

TEST_F(StageSourceTest, ARealVideoIsCopiedWholeWithItsFingerprint) {
  // A space, a non-ASCII letter and a mixed-case extension check how the file URL is decoded and
  // how the copy is named.
  const auto video = temp / "sources" / "clip one ü.MoV";
  std::filesystem::create_directories(video.parent_path());
  const auto made = testsupport::runProcess({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                             "testsrc=size=64x48:rate=10:duration=0.5", "-c:v", "libx264", "-f",
                                             "mov", "-y", video.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;

  EXPECT_EQ(stage(fileURL(video)), "ok " + opensslDigest(video));
  EXPECT_EQ(std::filesystem::path(stagedCopy).filename(), "source.mov");
  EXPECT_EQ(std::filesystem::path(stagedCopy).parent_path(), jobFolder(kJobA));
  // Owner read and write only.
  EXPECT_EQ(copyPermissions, 0600u);
  EXPECT_EQ(copyBytes, testsupport::readFile(video));
  // Gone because stage() finishes the job without keeping it.
  EXPECT_FALSE(std::filesystem::exists(jobFolder(kJobA)));
}

TEST_F(StageSourceTest, RandomSourcesAroundChunkBoundariesAreCopiedWithOpensslsDigest) {
  // A fixed seed keeps the bytes the same on every run.
  std::mt19937 random(7);
  // One below, exactly at and one above the chunk size cover a short last chunk, an exact fit and
  // a one-byte tail. The last size covers many full chunks plus a partial one.
  for (const std::size_t size : {copyChunkSize - 1, copyChunkSize, copyChunkSize + 1, 20 * copyChunkSize + 17}) {
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    // Overwrites the first 24 bytes with a file-type box so that the type check accepts the random
    // data.
    bytes.replace(0, fileTypeBox().size(), fileTypeBox());
    const auto source = temp / "sources" / ("random-" + std::to_string(size) + ".m4v");
    testsupport::writeFile(source, bytes);

    EXPECT_EQ(stage(fileURL(source)), "ok " + opensslDigest(source)) << size;
    EXPECT_EQ(copyBytes, bytes) << size;
  }
}

TEST_F(StageSourceTest, EveryRefusedSourceEndsWithoutAJobOrAFolder) {
  const auto good = makeSource("good.mp4", 1000);
  std::filesystem::create_directories(temp / "sources" / "folder.mp4");
  // Eleven bytes, shorter than the 24-byte box the type check reads.
  testsupport::writeFile(temp / "sources" / "short.mp4", fileTypeBox().substr(0, 11));
  // Sixteen bytes that begin with a moov box instead of ftyp.
  testsupport::writeFile(temp / "sources" / "quicktime.mov", std::string("\0\0\0\x10moovdata\0\0\0\0", 16));
  testsupport::writeFile(temp / "sources" / "empty.mp4", "");
  std::filesystem::copy_file(good, temp / "sources" / "video");
  std::filesystem::copy_file(good, temp / "sources" / "video.avi");
  std::filesystem::create_symlink(good, temp / "sources" / "link.mp4");
  const std::string goodPath = good.string();

  struct Case {
    std::string sourceUri;
    std::string failure;
  };
  const Case cases[] = {
      {"", "invalidSource"},
      {"not a uri", "invalidSource"},
      {goodPath, "invalidSource"},
      {"https://example.com/good.mp4", "invalidSource"},
      {"file://localhost" + goodPath, "invalidSource"},
      {"file://media.example" + goodPath, "invalidSource"},
      {"file://user:pw@" + goodPath, "invalidSource"},
      {"file://@" + goodPath, "invalidSource"},
      {"file://:80" + goodPath, "invalidSource"},
      {"file:good.mp4", "invalidSource"},
      {fileURL(temp / "sources" / "folder.mp4"), "invalidSource"},
      {fileURL(temp / "sources" / "link.mp4"), "invalidSource"},
      {fileURL(temp / "sources" / "missing.mp4"), "NSPOSIXErrorDomain:2"},
      {fileURL(temp / "sources" / "video"), "unsupportedVideo"},
      {fileURL(temp / "sources" / "video.avi"), "unsupportedVideo"},
      {fileURL(temp / "sources" / "short.mp4"), "unsupportedVideo"},
      {fileURL(temp / "sources" / "quicktime.mov"), "unsupportedVideo"},
      {fileURL(temp / "sources" / "empty.mp4"), "invalidSource"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stage(c.sourceUri), c.failure) << "'" << c.sourceUri << "'";
    // Checked after every case, so a refusal that left a folder behind is caught at that case.
    EXPECT_FALSE(anyJobFolder()) << c.sourceUri;
  }
  // Refusals that come before the copy is made leave no bytes; the registry
  // is empty again: two jobs can start.
  EXPECT_EQ(stage(fileURL(temp / "sources" / "video.avi")), "unsupportedVideo");
  // The .avi refusal happens before any byte is copied.
  EXPECT_EQ(copiedSoFar, 0u);
  // Both ids can be reserved and finished here, so no refusal left a job held in the registry.
  registry.finishJob(kJobA, registry.reserveJob(kJobA), false);
  registry.finishJob(kJobB, registry.reserveJob(kJobB), false);
  EXPECT_EQ(stage(fileURL(good)).substr(0, 3), "ok ");
}

TEST_F(StageSourceTest, ExactlyTheByteLimitIsCopiedAndOneByteMoreIsRefused) {
  // makeSource writes a sparse file, so a source of exactly maxBytes costs almost no disk.
  const auto atLimit = makeSource("limit.mp4", JobRegistry::maxBytes);
  const auto outcome = stage(fileURL(atLimit));
  EXPECT_EQ(outcome, "ok " + opensslDigest(atLimit));
  EXPECT_EQ(copiedSoFar, static_cast<std::uintmax_t>(JobRegistry::maxBytes));
  std::filesystem::remove(atLimit);

  const auto overLimit = makeSource("over.mp4", JobRegistry::maxBytes + 1);
  // One byte over the limit is refused with the same code as other invalid sources.
  EXPECT_EQ(stage(fileURL(overLimit)), "invalidSource");
  // The 1,600 full chunks were written before the 1,601st was refused.
  EXPECT_EQ(copiedSoFar, static_cast<std::uintmax_t>(JobRegistry::maxBytes));
  // The partial copy is gone once the job is finished without keeping.
  EXPECT_FALSE(anyJobFolder());
}

TEST_F(StageSourceTest, AMarkedJobStopsBeforeItsFirstWrite) {
  const auto source = makeSource("clip.mp4", 1000);
  const auto folder = registry.reserveJob(kJobA);
  // Stopping without keeping marks the reserved job as cancelled before any staging happens.
  registry.stopJob(kJobA, false);
  EXPECT_THROW(stageSource(registry, kJobA, fileURL(source), folder), appframework::CancellationError);
  // The folder exists but is empty, so the stop check runs before the first write.
  EXPECT_EQ(folderBytes(jobFolder(kJobA)), 0u);
  registry.finishJob(kJobA, folder, false);
  EXPECT_FALSE(anyJobFolder());
}

}  // namespace
}  // namespace quorin::videoeditor
