#include <vitrel/render/face_cache.h>

#include <unistd.h>

#include <algorithm>
#include <bit>

#include <vitrel/render/styles.h>

namespace vitrel {

FaceCache::FaceCache() : mData(std::make_unique<detail::FaceCacheData>()) {}
FaceCache::~FaceCache() = default;
FaceCache::FaceCache(FaceCache&&) noexcept = default;
FaceCache& FaceCache::operator=(FaceCache&&) noexcept = default;

namespace detail {

namespace {

std::size_t BytesOf(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Color);
}

}  // namespace

std::array<std::int32_t, 8> PlanCutsOf(const PlannedFace& face, std::int32_t W) {
  std::array<std::int32_t, 8> cuts{};
  for (std::size_t k = 0; k < 4; ++k) {
    cuts[k] = face.fromFirst[k];
    cuts[4 + k] = W + face.fromLast[k];
  }
  return cuts;
}

SharedLook ShareableLook(const FaceKey& key) {
  SharedLook look{0, key, {}};
  look.face.translator = nullptr;
  look.face.colorGeneration = 0;
  if (key.translator != nullptr) {
    for (std::uint16_t index = 0; index < SystemColorTable::kCount; ++index) {
      const Result<Color> answer = key.translator->TranslateSystemColor(Color::System(index));
      if (answer.IsOk()) look.palette[index] = answer.Value();
    }
  }
  std::size_t hash = static_cast<std::size_t>(key.style);
  const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 0x100000001b3ULL; };
  mix(static_cast<std::uint64_t>(key.bufferWidth) << 32 | static_cast<std::uint32_t>(key.bufferHeight));
  mix(std::bit_cast<std::uint32_t>(key.scaleWidth) ^ (std::uint64_t{std::bit_cast<std::uint32_t>(key.scaleHeight)} << 32));
  for (const Color color : {key.colorButtonHover, key.colorButtonUp, key.colorButtonDown, key.colorBright,
                            key.bufferBackColor, key.containerBackColor.value_or(Color())}) {
    mix(color.Value());
  }
  look.hash = hash;
  return look;
}

FaceStore::Entry* FaceStore::EntryOf(const SharedLook& look, eState state) {
  for (Entry& entry : mEntries) {
    if (entry.state == state && entry.look == look) return &entry;
  }
  return nullptr;
}

std::shared_ptr<const KeptFace> FaceStore::Find(const SharedLook& look, eState state) {
  const std::lock_guard lock(mMutex);
  Entry* entry = EntryOf(look, state);
  if (entry == nullptr || entry->face == nullptr) return nullptr;
  entry->lastUse = ++mUses;
  return entry->face;
}

void FaceStore::MakeRoom(std::size_t bytes) {
  while (!mEntries.empty() && (mEntries.size() >= kMaxEntries || BytesLocked() + bytes > kMaxBytes)) {
    // The one used longest ago goes; a face that a control is pasting stays
    // alive in its hands.
    mEntries.erase(std::min_element(mEntries.begin(), mEntries.end(),
                                    [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
  }
}

void FaceStore::Painted(const SharedLook& look, eState state, const Surface& surface,
                        std::optional<std::int32_t> cornerRadius) {
  const Image& image = surface.Pixels();
  const std::size_t bytes = BytesOf(image.width, image.height);
  if (bytes > kMaxFaceBytes || bytes == 0) return;
  {
    const std::lock_guard lock(mMutex);
    Entry* entry = EntryOf(look, state);
    if (entry == nullptr) {
      // First seen: noted without pixels.
      MakeRoom(0);
      mEntries.push_back({look, state, ++mUses, nullptr});
      return;
    }
    entry->lastUse = ++mUses;
    if (entry->face != nullptr) return;  // kept meanwhile by another control
  }
  // The copy is made outside the lock: another thread's lookups go on.
  auto face = std::make_shared<KeptFace>(KeptFace{cornerRadius, image});
  const std::lock_guard lock(mMutex);
  if (Entry* entry = EntryOf(look, state)) {
    if (entry->face != nullptr) return;
    // The note makes way for the face, so that making room cannot take it.
    mEntries.erase(mEntries.begin() + (entry - mEntries.data()));
  }
  MakeRoom(bytes);
  mEntries.push_back({look, state, ++mUses, std::move(face)});
}

std::size_t FaceStore::BytesLocked() const {
  std::size_t bytes = 0;
  for (const Entry& entry : mEntries) {
    if (entry.face != nullptr) bytes += entry.face->pixels.pixels.capacity() * sizeof(Color);
  }
  return bytes;
}

std::size_t FaceStore::Bytes() const {
  const std::lock_guard lock(mMutex);
  return BytesLocked();
}

void FaceStore::Clear() {
  const std::lock_guard lock(mMutex);
  mEntries.clear();
}

std::size_t CopyCacheBytes() {
  static const std::size_t bytes = [] {
    const long level2 = sysconf(_SC_LEVEL2_CACHE_SIZE);
    return level2 > 0 ? static_cast<std::size_t>(level2) : std::size_t{1} << 20;
  }();
  return bytes;
}

bool FacePays(int width, int height) { return 2 * BytesOf(width, height) <= CopyCacheBytes(); }

FaceStore& SharedFaces() {
  static FaceStore store;
  return store;
}

}  // namespace detail

Status PaintStyleFace(const StyleRow& style, Surface& surface, const FaceView& view, eState state,
                      PaintOutcome& outcome, bool keepFaces) {
  if (!keepFaces || view.cache == nullptr ||
      !(style.paintsSlowerThanACopy || detail::FacePays(view.bufferWidth, view.bufferHeight))) {
    return style.paint(surface, view, state, outcome);
  }
  detail::FaceStore& faces = detail::SharedFaces();
  const detail::SharedLook& look = view.cache->Data().LookOf(view.Face());
  if (const std::shared_ptr<const detail::KeptFace> kept = faces.Find(look, state)) {
    outcome.cornerRadius = kept->cornerRadius;
    VITREL_TRY(surface.Paste(kept->pixels));
    outcome.painted = true;
    return Status::Ok();
  }
  VITREL_TRY(style.paint(surface, view, state, outcome));
  if (outcome.painted && !outcome.failureIgnored) faces.Painted(look, state, surface, outcome.cornerRadius);
  return Status::Ok();
}

}  // namespace vitrel
