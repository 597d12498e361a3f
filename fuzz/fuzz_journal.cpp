// libFuzzer target for replaying what a crash leaves of a journal: any bytes give an index
// rebuilt from whole changes and whole commands, or a refusal; never a crash. What follows the
// last change replayed changes nothing, and the index replayed reads back the same.
#include "FuzzCheck.h"

#include "files/JournalFormat.h"
#include "files/JournalReplay.h"

#include <cstdint>

namespace {

void check(bool condition, const char *what)
{
    fuzzCheck(condition, "journal replay", what);
}

bool sameContent(const IndexContent &a, const IndexContent &b)
{
    return a.kind == b.kind && a.tags == b.tags && sameCells(a.cells, b.cells);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const JournalReplay replay = replayJournal(bytes);
    if (!replay.readable) {
        check(replay.changes == 0, "nothing replayed without a base");
        return 0;
    }
    const IndexContent &content = replay.content;
    check(content.tags.size() == size_t(content.cells.columnCount()), "one tag per column");
    check(replay.usedBytes > 0 && replay.usedBytes <= bytes.size(), "the bytes replayed");

    // Only the whole changes: the same index, so nothing after them was half applied.
    const JournalReplay whole = replayJournal(bytes.first(replay.usedBytes));
    check(whole.readable && whole.end == JournalEnd::Complete, "the whole changes read alone");
    check(whole.changes == replay.changes && sameContent(whole.content, content),
          "the bytes after the last whole change change nothing");

    // Written as the base of a new journal, the index replays the same.
    JournalRecordWriter base;
    base.begin(JournalFormat::RecordType::Base);
    base.putText(replay.indexPath.toUtf8());
    base.putFingerprint(replay.baseFile);
    base.putContent(content.kind, content.tags, content.cells);
    const QByteArray again =
        QByteArray(JournalFormat::kMagic, JournalFormat::kMagicSize) + base.finish().toByteArray();
    const JournalReplay reread = replayJournal(again);
    check(reread.readable && reread.changes == 0 && reread.end == JournalEnd::Complete &&
              sameContent(reread.content, content),
          "read(write(index)) == index");
    return 0;
}
