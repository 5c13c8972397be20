/*
 * Reads a content file as the kind of asset its folder stands for. ReadAssetFile looks up the
 * reader registered for the folder and runs it; the settings and prefab readers are entered on
 * first use and others are added by RegisterAssetFolder. InstallContentAssets makes the cache load
 * through ReadAssetFile, and the readers receive that cache for the assets their files refer to,
 * so one read can lead to further reads. The table of readers is shared by the whole program and
 * guarded by its own mutex.
 */
#include "engine/content/ContentFiles.h"

#include <map>
#include <mutex>

#include "engine/content/FieldJson.h"
#include "engine/content/TreeReader.h"

namespace Engine {

using ContentJson::Describe;
using ContentJson::Join;
using ContentJson::Json;
using ContentJson::Quote;

namespace {

// The folder names end in '/', so "levels/" does not match "levels_old/a.json".
struct FolderReaders {
  std::mutex Mutex;
  std::map<std::string, AssetFileReader, std::less<>> ByFolder;
};

FolderReaders& Readers() {
  static FolderReaders readers;
  static std::once_flag builtIn;
  // Entered straight into the map: RegisterAssetFolder would call Readers again from inside
  // call_once, which must not be re-entered.
  std::call_once(builtIn, [] {
    auto settings = [](const ContentRoot& r, const std::string& f, ContentErrors& e, AssetCache& c) {
      return std::shared_ptr<Asset>(ReadSettingsFile(r, f, e, c));
    };
    auto prefab = [](const ContentRoot& r, const std::string& f, ContentErrors& e, AssetCache& c) {
      return std::shared_ptr<Asset>(ReadPrefabFile(r, f, e, c));
    };
    readers.ByFolder.emplace("settings/", settings);
    readers.ByFolder.emplace("prefabs/", prefab);
    readers.ByFolder.emplace("levels/", prefab);
  });
  return readers;
}

std::string FirstFolder(const std::string& file) {
  // Gives "levels" for "levels/a/b.json" and an empty text for a name without a folder, which
  // KindOf then takes as Other.
  const size_t slash = file.find('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// The path it came from and, as the cache would name it, the file's stem.
void Name(Asset& asset, const std::string& file) {
  asset.SetPath(file);
  asset.SetName(std::filesystem::path(file).stem().string());
}

}  // namespace

ContentKind KindOf(const std::string& file) {
  const std::string folder = FirstFolder(file);
  if (folder == "scenes") return ContentKind::Scene;
  if (folder == "prefabs" || folder == "levels") return ContentKind::Prefab;
  if (folder == "settings") return ContentKind::Settings;
  if (folder == "project") return ContentKind::Project;
  return ContentKind::Other;
}

std::shared_ptr<const ContentTree> ReadSceneFile(const ContentRoot& root, const std::string& file,
                                                 ContentErrors& errors, AssetCache& cache) {
  return ContentRead::ReadTree(root, cache, file, true, errors);
}

std::shared_ptr<Prefab> ReadPrefabFile(const ContentRoot& root, const std::string& file, ContentErrors& errors,
                                       AssetCache& cache) {
  std::shared_ptr<ContentTree> tree = ContentRead::ReadTree(root, cache, file, false, errors);
  if (tree == nullptr) return nullptr;
  auto prefab = std::make_shared<Prefab>(std::move(*tree));
  Name(*prefab, file);
  return prefab;
}

std::shared_ptr<SettingsAsset> ReadSettingsFile(const ContentRoot& root, const std::string& file, ContentErrors& errors,
                                                AssetCache& cache) {
  // The caller's list may already hold errors, so success is judged by growth: 2 on entry and 3 at
  // the end refuses the file.
  const size_t before = errors.size();
  // Stays alive until the function returns, so it covers the referenced assets loaded below.
  ContentRead::AssetChainGuard chain(file);
  const std::optional<Json> doc = ContentJson::ReadFile(root, file, errors);
  if (!doc || !ContentJson::ExpectObject(*doc, file, "", errors)) return nullptr;
  auto type = doc->find("type");
  if (type == doc->end() || !type->is_string()) {
    errors.push_back({file, "/type",
                      "expected the name of a settings type, got " +
                          (type == doc->end() ? std::string("nothing") : Describe(*type))});
    return nullptr;
  }
  const auto* descriptor = SettingsTypes().Find(type->get_ref<const std::string&>());
  if (descriptor == nullptr) {
    errors.push_back({file, "/type", "unknown settings type " + Quote(type->get_ref<const std::string&>())});
    return nullptr;
  }
  std::shared_ptr<SettingsAsset> asset = descriptor->Create();
  ContentJson::FieldContext context;
  context.File = file;
  context.Errors = &errors;
  context.AllowReferences = false;
  context.LoadAsset = [&](const std::string& path, const std::string& pointer) {
    return ContentRead::LoadReferencedAsset(root, cache, file, path, pointer, errors);
  };
  // A bad field is reported and passed over, so one read collects the errors of all fields.
  for (const auto& [key, value] : doc->items()) {
    if (key == "type") continue;
    const std::string at = Join("", key);
    const FieldInfo<SettingsAsset>* field = descriptor->FindField(key);
    if (field == nullptr) {
      std::string names;
      for (const auto& f : descriptor->Fields) names += (names.empty() ? "" : ", ") + f.Name;
      errors.push_back({file, at,
                        "unknown field " + Quote(key) + " of " + descriptor->Name +
                            (names.empty() ? "; it has no fields" : "; its fields are " + names)});
      continue;
    }
    FieldValue converted;
    std::vector<ContentReference> unused;
    if (!ContentJson::ReadField(*field, value, at, context, converted, unused)) continue;
    if (!field->Set(*asset, converted)) {
      errors.push_back({file, at, "the value does not fit the field " + field->Name});
    }
  }
  if (errors.size() != before) return nullptr;
  Name(*asset, file);
  return asset;
}

void RegisterAssetFolder(std::string folder, AssetFileReader reader) {
  if (!folder.ends_with('/')) folder += '/';
  FolderReaders& readers = Readers();
  std::lock_guard lock(readers.Mutex);
  // A second registration for a folder replaces the first, the built-in ones included.
  readers.ByFolder[folder] = std::move(reader);
}

bool HasAssetReader(const std::string& file) {
  FolderReaders& readers = Readers();
  std::lock_guard lock(readers.Mutex);
  for (const auto& entry : readers.ByFolder)
    if (file.starts_with(entry.first)) return true;
  return false;
}

std::shared_ptr<Asset> ReadAssetFile(const ContentRoot& root, const std::string& file, ContentErrors& errors,
                                     AssetCache& cache) {
  AssetFileReader reader;
  {
    FolderReaders& readers = Readers();
    std::lock_guard lock(readers.Mutex);
    // The longest matching folder wins: with "animations/" and "animations/ui/" registered,
    // "animations/ui/a.json" goes to the second.
    size_t longest = 0;
    for (const auto& [folder, r] : readers.ByFolder) {
      if (file.starts_with(folder) && folder.size() > longest) {
        longest = folder.size();
        reader = r;
      }
    }
  }
  if (!reader) {
    errors.push_back({file, "", "no kind of asset lives in this folder (settings/, prefabs/ and levels/ do)"});
    return nullptr;
  }
  // Called on a copy after the lock is released: the reader may load further assets and come back
  // here, and one thread cannot lock this mutex twice.
  return reader(root, file, errors, cache);
}

void InstallContentAssets(std::shared_ptr<const ContentRoot> root, AssetCache& cache) {
  // The function shares ownership of the root but only refers to the cache, which must be alive
  // whenever it runs.
  cache.SetLoader([root = std::move(root), &cache](const std::string& path) -> std::shared_ptr<Asset> {
    ContentErrors errors;
    std::shared_ptr<Asset> asset = ReadAssetFile(*root, path, errors, cache);
    LogContentErrors(errors);
    // A reader that returns an asset along with errors still yields null here.
    return errors.empty() ? asset : nullptr;
  });
}

}  // namespace Engine
