/*
 * Sits between SQLite and its default file layer and turns what passes through into the folder
 * contents a power cut could leave. The callbacks forward to the real layer; those that open,
 * change, sync, delete or close a file directly in the watched folder also append a FileOp to the
 * log in State. DiskModel makes no SQLite calls: Apply() replays those ops in order into names and
 * inodes with durable and cached parts. Images() then chooses fates for the cached parts, and
 * Image() builds one folder per choice. Both must walk names and inodes in the same order, since
 * position alone ties a fate to its change.
 */
#include "support/PowerCutVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

namespace testing_support {

namespace {

// Sector size of the simulated disk: the unit a write tears in.
constexpr std::int64_t kSector = 512;

// Our part of the memory SQLite allocates for an open file. SQLite runs no constructor or
// destructor on it, so it holds plain members only and Open() has to fill them in.
struct ShimFile {
  sqlite3_file base;  // first, so SQLite's pointer to the file is a pointer to this
  RecordingVfs::State* state;
  int handle;  // 0: a file outside the folder, not logged
};

// The real layer's file lives right after ours, in the space SQLite allocates for both.
constexpr std::size_t kShimSize = (sizeof(ShimFile) + 15) / 16 * 16;

// Steps over our part to the real layer's. Rounding kShimSize up to 16 keeps that part aligned: a
// ShimFile of 24 bytes puts it at byte 32. The constructor makes szOsFile large enough for both.
sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kShimSize);
}
ShimFile* Shim(sqlite3_file* file) {
  return reinterpret_cast<ShimFile*>(file);
}

}  // namespace

// Must stay at one address while registered: SQLite keeps a pointer to vfs, pAppData points back
// here, and open files hold a pointer too. That is why it lives on the heap behind state_.
struct RecordingVfs::State {
  sqlite3_vfs vfs{};
  sqlite3_vfs* real = nullptr;
  std::string folder;  // as the real layer spells full paths, ending in '/'
  std::vector<FileOp> log;
  int nextHandle = 1;

  static State* Of(sqlite3_vfs* vfs) { return static_cast<State*>(vfs->pAppData); }

  // The file's name when it lies directly in the folder, else empty.
  std::string InFolder(const char* path) const {
    // SQLite passes a null name for temporary files it leaves the layer to name; those are not
    // logged.
    if (path == nullptr) return {};
    std::string p(path);
    // The folder's own path is refused here as well, so a match always leaves a non-empty name and
    // an empty result can mean "outside".
    if (p.size() <= folder.size() || p.compare(0, folder.size(), folder) != 0) return {};
    std::string name = p.substr(folder.size());
    // With folder "/t/a/", "/t/a/db-journal" gives "db-journal", while "/t/a/b/db" lies in a
    // subfolder and gives an empty string.
    return name.find('/') == std::string::npos ? name : std::string();
  }
  void Add(FileOp op) { log.push_back(std::move(op)); }
};

namespace {

using State = RecordingVfs::State;

// Logged before the real close and whatever its result, unlike writes and truncations, which are
// logged only once they succeeded.
int Close(sqlite3_file* f) {
  ShimFile* s = Shim(f);
  if (s->handle != 0) s->state->Add({FileOp::Kind::kClose, s->handle, {}, 0, {}, false});
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
}
int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  int rc = Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
  ShimFile* s = Shim(f);
  // The bytes are copied into the log because SQLite may reuse its buffer after the call. A failed
  // write is not logged, so the model acts as if it never happened.
  if (rc == SQLITE_OK && s->handle != 0) {
    s->state->Add({FileOp::Kind::kWrite, s->handle, {}, offset,
                   std::string(static_cast<const char*>(buf), static_cast<std::size_t>(amount)),
                   false});
  }
  return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  int rc = Real(f)->pMethods->xTruncate(Real(f), size);
  ShimFile* s = Shim(f);
  if (rc == SQLITE_OK && s->handle != 0)
    s->state->Add({FileOp::Kind::kTruncate, s->handle, {}, size, {}, false});
  return rc;
}
int Sync(sqlite3_file* f, int flags) {
  ShimFile* s = Shim(f);
  // The model decides what a sync made durable; the real disk need not wait for it.
  if (s->handle != 0) {
    // The flags are not recorded, so the model treats a data-only sync like a full one.
    s->state->Add({FileOp::Kind::kSync, s->handle, {}, 0, {}, false});
    return SQLITE_OK;
  }
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
// SQLite plans its journalling around the real layer's answers here and in
// DeviceCharacteristics(); kSector matters only when Image() tears a write.
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// One table per version the real layer may answer with, so SQLite never calls past its end.
const sqlite3_io_methods kMethods[3] = {
    {1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
     SectorSize, DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
     SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr},
    {3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
     SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch},
};

// Opens the real file in the second part of the block, then puts our method table in front of it.
// Files outside the folder get the table too, but keep handle 0 and so stay out of the log.
int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  State* state = State::Of(vfs);
  ShimFile* s = Shim(file);
  // SQLite calls xClose after a failed open if pMethods is set, so it must be null until the real
  // layer has set its own. Clearing the real one as well lets the test below tell whether it did.
  s->base.pMethods = nullptr;
  s->state = state;
  s->handle = 0;
  sqlite3_file* real = Real(file);
  real->pMethods = nullptr;
  int rc = state->real->xOpen(state->real, name, real, flags, outFlags);
  if (real->pMethods == nullptr) return rc;
  // Offers just the methods the real file has: version 2 picks kMethods[1], with shared memory but
  // no Fetch. A version above 3 is treated as 3.
  s->base.pMethods = &kMethods[std::clamp(real->pMethods->iVersion, 1, 3) - 1];
  std::string inFolder = state->InFolder(name);
  if (rc == SQLITE_OK && !inFolder.empty()) {
    // Handles count up from 1 and are not reused, so two opens of the same file stay apart in the
    // log; the model joins them again by name.
    s->handle = state->nextHandle++;
    // As SQLite's unix layer does: a journal opened to be created gets its folder synced at its
    // first sync, so that its name is on the disk before the store depends on it.
    int type = flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL);
    bool folderSync = (flags & SQLITE_OPEN_CREATE) != 0 && type != 0;
    state->Add({FileOp::Kind::kOpen, s->handle, inFolder, 0, {}, folderSync});
  }
  return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
  State* state = State::Of(vfs);
  // The real layer is told not to sync the folder; whether SQLite asked for it goes into the op
  // instead, for the model to act on. A failed deletion, such as of an absent file, is not logged.
  int rc = state->real->xDelete(state->real, name, 0);
  std::string inFolder = state->InFolder(name);
  if (rc == SQLITE_OK && !inFolder.empty())
    state->Add({FileOp::Kind::kDelete, 0, inFolder, 0, {}, (syncFolder & 1) != 0});
  return rc;
}
// This and the callbacks below pass the real layer its own sqlite3_vfs, not ours, because it may
// read its own pAppData from the one it is given.
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xAccess(real, name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xFullPathname(real, name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xDlOpen(real, name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  real->xDlError(real, size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xDlSym(real, handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  real->xDlClose(real, handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xRandomness(real, size, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xSleep(real, micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xCurrentTime(real, out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xGetLastError(real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xCurrentTimeInt64(real, out);
}
int SetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xSetSystemCall(real, name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs* vfs, const char* name) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xGetSystemCall(real, name);
}
const char* NextSystemCall(sqlite3_vfs* vfs, const char* name) {
  sqlite3_vfs* real = State::Of(vfs)->real;
  return real->xNextSystemCall(real, name);
}

}  // namespace

// Everything that can throw comes before the registration at the end, so a failed construction
// leaves SQLite's default layer as it was. log_ refers into state_, so state_ has to be declared
// first in the class.
RecordingVfs::RecordingVfs(std::string folder) : state_(std::make_unique<State>()), log_(state_->log) {
  State& s = *state_;
  s.real = sqlite3_vfs_find(nullptr);
  // Version 3 is required because the system call callbacks forward to members that older tables
  // lack.
  if (s.real == nullptr || s.real->iVersion < 3) throw std::runtime_error("no usable SQLite VFS");
  // The real layer's own spelling of the folder (symbolic links resolved), as it will hand it to
  // Open() and Delete().
  std::vector<char> full(static_cast<std::size_t>(s.real->mxPathname) + 1);
  // The file "x" need not exist; it is there so that the resolved path ends in a separator and one
  // character, and dropping that character leaves the folder with its '/'.
  std::string probe = folder + "/x";
  if (s.real->xFullPathname(s.real, probe.c_str(), s.real->mxPathname, full.data()) != SQLITE_OK)
    throw std::runtime_error("cannot resolve " + folder);
  s.folder = full.data();
  s.folder.pop_back();  // the "x"
  // Copying the real table carries over fields such as mxPathname; what follows replaces the size,
  // the list link, the name, pAppData and the callbacks.
  s.vfs = *s.real;
  s.vfs.iVersion = 3;
  s.vfs.szOsFile = static_cast<int>(kShimSize) + s.real->szOsFile;
  s.vfs.pNext = nullptr;
  s.vfs.zName = "helix-power-cut";
  s.vfs.pAppData = &s;
  s.vfs.xOpen = Open;
  s.vfs.xDelete = Delete;
  s.vfs.xAccess = Access;
  s.vfs.xFullPathname = FullPathname;
  s.vfs.xDlOpen = DlOpen;
  s.vfs.xDlError = DlError;
  s.vfs.xDlSym = DlSym;
  s.vfs.xDlClose = DlClose;
  s.vfs.xRandomness = Randomness;
  s.vfs.xSleep = Sleep;
  s.vfs.xCurrentTime = CurrentTime;
  s.vfs.xGetLastError = GetLastError;
  s.vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  s.vfs.xSetSystemCall = SetSystemCall;
  s.vfs.xGetSystemCall = GetSystemCall;
  s.vfs.xNextSystemCall = NextSystemCall;
  // The 1 makes it the default, so databases opened from now on without naming a layer go through
  // it.
  sqlite3_vfs_register(&s.vfs, 1);
}

// Connections opened through this layer must be closed first: they keep using vfs and the State,
// which are freed right after. Registering the real layer again with 1 makes it the default once
// more.
RecordingVfs::~RecordingVfs() {
  sqlite3_vfs_unregister(&state_->vfs);
  sqlite3_vfs_register(state_->real, 1);
}

void RecordingVfs::Mark(std::string text) {
  state_->Add({FileOp::Kind::kMark, 0, std::move(text), 0, {}, false});
}

// --- The disk ------------------------------------------------------------------------------

void DiskModel::Apply(const FileOp& op) {
  // Ops must arrive in log order, starting with the open of each handle: at() throws
  // std::out_of_range for a handle whose open was not applied. After ClearLog(), files still open
  // therefore need the same model that saw their opens.
  switch (op.kind) {
    case FileOp::Kind::kOpen: {
      // Reopening a name finds its existing inode with its cached changes. After a deletion the
      // name gets a fresh inode, while durableNames_ may still hold the old one.
      std::shared_ptr<Inode>& inode = names_[op.name];
      if (!inode) inode = std::make_shared<Inode>();
      handles_[op.handle] = {inode, op.folderSync};
      break;
    }
    case FileOp::Kind::kWrite:
      handles_.at(op.handle).inode->cached.push_back({false, op.offset, op.data});
      break;
    case FileOp::Kind::kTruncate:
      handles_.at(op.handle).inode->cached.push_back({true, op.offset, {}});
      break;
    case FileOp::Kind::kSync: {
      Handle& h = handles_.at(op.handle);
      // This file's cached changes, all of them, are on the disk from now on.
      Inode& inode = *h.inode;
      // Changes are applied in the order they were made, since a later write may overlap an
      // earlier one or follow a truncation. A write past the end fills the gap with zeros.
      for (const Change& c : inode.cached) {
        if (c.truncate) {
          inode.durable.resize(static_cast<std::size_t>(c.offset));
        } else {
          std::size_t end = static_cast<std::size_t>(c.offset) + c.data.size();
          if (inode.durable.size() < end) inode.durable.resize(end);
          std::copy(c.data.begin(), c.data.end(),
                    inode.durable.begin() + static_cast<std::ptrdiff_t>(c.offset));
        }
      }
      inode.cached.clear();
      // A folder sync covers all current names, not just this file's: new names become durable and
      // unsynced deletions final. It happens once per open, hence the reset.
      if (h.syncFolderOnSync) {
        durableNames_ = names_;
        h.syncFolderOnSync = false;
      }
      break;
    }
    case FileOp::Kind::kDelete:
      // Open handles share ownership of the inode, so writes after the deletion still work.
      // Without a folder sync the durable name stays, and a cut can bring the file back.
      names_.erase(op.name);
      if (op.folderSync) durableNames_ = names_;
      break;
    case FileOp::Kind::kClose:
      // Closing is not a sync: the inode and its cached changes live on through the name maps.
      handles_.erase(op.handle);
      break;
    case FileOp::Kind::kMark:
      break;
  }
}

// Adds one for each name whose current and durable inodes differ, plus the cached changes of each
// inode. A journal just created and written twice, with no sync, counts 3.
int DiskModel::CachedChanges() const {
  std::set<const Inode*> seen;
  int count = 0;
  std::set<std::string> names;
  for (const auto& [name, inode] : names_) names.insert(name);
  for (const auto& [name, inode] : durableNames_) names.insert(name);
  for (const std::string& name : names) {
    auto now = names_.find(name);
    auto then = durableNames_.find(name);
    const Inode* a = now == names_.end() ? nullptr : now->second.get();
    const Inode* b = then == durableNames_.end() ? nullptr : then->second.get();
    if (a != b) ++count;
    for (const Inode* inode : {a, b}) {
      // When the name is unchanged, a and b are the same inode; the set keeps its changes from
      // being counted twice.
      if (inode != nullptr && seen.insert(inode).second) count += static_cast<int>(inode->cached.size());
    }
  }
  return count;
}

FolderImage DiskModel::Image(const std::vector<Fate>& fates, std::uint32_t garbageSeed) const {
  // Fates come in a fixed order: for each name (sorted), the name itself when its durable inode
  // differs, then the cached changes of each inode the first time it is met.
  std::set<std::string> names;
  for (const auto& [name, inode] : names_) names.insert(name);
  for (const auto& [name, inode] : durableNames_) names.insert(name);
  std::size_t next = 0;
  std::map<const Inode*, std::size_t> firstFate;
  std::map<const Inode*, std::string> contents;
  std::mt19937 garbage(garbageSeed);
  // Takes one fate per cached change, even for an inode the image will not show, so that the later
  // fates still line up with Images().
  auto build = [&](const Inode* inode) {
    if (inode == nullptr || firstFate.count(inode) != 0) return;
    firstFate[inode] = next;
    std::string bytes = inode->durable;
    for (const Change& c : inode->cached) {
      Fate fate = fates.at(next++);
      // A lost change is skipped but later ones still apply, so writes can reach the disk out of
      // order. Where a lost write would have extended the file, a later one leaves zeros in the
      // gap.
      if (fate == Fate::kLost) continue;
      if (c.truncate) {
        bytes.resize(static_cast<std::size_t>(c.offset));
        continue;
      }
      std::int64_t end = c.offset + static_cast<std::int64_t>(c.data.size());
      if (static_cast<std::int64_t>(bytes.size()) < end) bytes.resize(static_cast<std::size_t>(end));
      // Start of the last sector the write touches, or of the write itself if that comes later.
      // For 1000 bytes at offset 0 it is 999 / 512 * 512 = 512; a torn write then keeps new bytes
      // up to 512 + 488 / 2 = 756, and bytes 756 to 999 become garbage.
      std::int64_t lastSector = std::max(c.offset, (end - 1) / kSector * kSector);
      std::int64_t newUntil = fate == Fate::kKept ? end : lastSector + (end - lastSector) / 2;
      std::copy_n(c.data.begin(), newUntil - c.offset,
                  bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
      for (std::int64_t i = newUntil; i < end; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(garbage() & 0xFFu);
    }
    contents[inode] = std::move(bytes);
  };
  FolderImage image;
  for (const std::string& name : names) {
    auto now = names_.find(name);
    auto then = durableNames_.find(name);
    const Inode* a = now == names_.end() ? nullptr : now->second.get();
    const Inode* b = then == durableNames_.end() ? nullptr : then->second.get();
    const Inode* chosen = a;
    // Losing a name change goes back to the durable entry: a new file disappears, a deleted one
    // returns. If the chosen side is null, the file is left out of the image.
    if (a != b) chosen = fates.at(next++) == Fate::kLost ? b : a;
    build(a);
    build(b);
    if (chosen != nullptr) image[name] = contents[chosen];
  }
  return image;
}

// Works out how many fates each change has, picks lists of fates, and builds one image per list,
// dropping repeats. The same model, samples and rng state give the same result.
std::vector<std::pair<FolderImage, int>> DiskModel::Images(int samples, std::mt19937& rng) const {
  // The choices each cached change has, in the order Image() reads them.
  std::vector<int> options;
  {
    std::set<std::string> names;
    for (const auto& [name, inode] : names_) names.insert(name);
    for (const auto& [name, inode] : durableNames_) names.insert(name);
    std::set<const Inode*> seen;
    for (const std::string& name : names) {
      auto now = names_.find(name);
      auto then = durableNames_.find(name);
      const Inode* a = now == names_.end() ? nullptr : now->second.get();
      const Inode* b = then == durableNames_.end() ? nullptr : then->second.get();
      if (a != b) options.push_back(2);
      for (const Inode* inode : {a, b}) {
        if (inode == nullptr || !seen.insert(inode).second) continue;
        // The counts rely on the order of Fate: 2 allows kLost and kKept, 3 adds kTorn, which only
        // a write can have.
        for (const Change& c : inode->cached) options.push_back(c.truncate ? 2 : 3);
      }
    }
  }
  std::vector<std::vector<Fate>> choices;
  choices.emplace_back(options.size(), Fate::kLost);
  choices.emplace_back(options.size(), Fate::kKept);
  // A double, because the product soon outgrows 64-bit integers: 40 cached writes already give
  // 3^40. It is cast to an integer only when it is small.
  double combinations = 1;
  for (int n : options) combinations *= n;
  if (combinations <= samples + 2.0) {
    std::vector<int> digits(options.size(), 0);
    for (long long k = 0; k < static_cast<long long>(combinations); ++k) {
      std::vector<Fate> fates;
      for (int d : digits) fates.push_back(static_cast<Fate>(d));
      choices.push_back(std::move(fates));
      // Counts up with the first digit fastest, carrying when a digit reaches its limit. Options
      // {2, 3} give 00, 10, 01, 11, 02, 12, which is all 6 choices.
      for (std::size_t i = 0; i < digits.size() && ++digits[i] == options[i]; ++i) digits[i] = 0;
    }
  } else {
    for (int k = 0; k < samples; ++k) {
      std::vector<Fate> fates;
      for (int n : options) fates.push_back(static_cast<Fate>(rng() % static_cast<unsigned>(n)));
      choices.push_back(std::move(fates));
    }
  }
  std::vector<std::pair<FolderImage, int>> out;
  std::set<FolderImage> seen;
  for (const std::vector<Fate>& fates : choices) {
    FolderImage image = Image(fates, static_cast<std::uint32_t>(rng()));
    // Different fates can give equal images, and the first one's count is kept. With nothing
    // cached, all choices collapse into a single image with count 0.
    if (!seen.insert(image).second) continue;
    int lost = static_cast<int>(std::count_if(fates.begin(), fates.end(),
                                              [](Fate f) { return f != Fate::kKept; }));
    out.emplace_back(std::move(image), lost);
  }
  return out;
}

}  // namespace testing_support
