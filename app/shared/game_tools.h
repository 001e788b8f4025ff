// GameTools: small services used all over the game.
//
// A static class. The only state it keeps is the pause reasons with the speed
// and pause factors (and, once the engine exists, its physics query buffers).
// Everything runs on the main thread; nothing here is guarded.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/shared/game_tools_physics.h"
#include "platform/base/date_time.h"
#include "platform/base/vector.h"

namespace leapgrid {

class BaseEventData;
class EmailSend;
class Camera;
class Canvas;
class Component;
class GameObject;
class Image;
class Transform;
enum class EventTriggerType;
enum class RenderMode;

// The last declared member of an enumeration, for GetEnumMax. An enumeration
// names it either as a member alias,
//   enum class TileType { Ground, ..., Portal, kLast = Portal };
// or by specialising this template beside it:
//   template <> struct EnumLast<TileType> { static constexpr TileType value = TileType::Portal; };
// Either way adding a member means moving the mark, in the same place.
template <typename E>
struct EnumLast;

template <typename E>
concept EnumWithLast = std::is_enum_v<E> && (requires { EnumLast<E>::value; } || requires { E::kLast; });

// A file helper could not read, write or copy; the message names the path.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameTools {
 public:
  GameTools() = delete;

  // --- Translation -------------------------------------------------------

  // The current language's text for the Chinese UI text `text`. The lookup
  // key is RemoveSpecialCharacter(text) without trailing white space. An
  // empty text comes back as is; a missing or empty entry logs
  // "Trans error: " + text and gives `text` back, so the Chinese text shows.
  // A number inside a translated text is put in by the caller afterwards,
  // replacing the sample number the entry carries (e.g. "30").
  static std::string GetTranslation(std::string_view text);

  // `text` with each of ！？：、。，；‘’“” replaced by one space.
  static std::string RemoveSpecialCharacter(std::string_view text);

  // --- Pause and speed ---------------------------------------------------
  //
  // The game is paused while at least one named reason is held. Reasons form
  // a multiset: every GamePause(x) needs its own GameResume(x). The engine's
  // time scale is always timeScaleMultipy * gamePauseTimeScale.

  // Reasons now held, in the order taken; duplicates allowed.
  static inline std::vector<std::string> PauseId;
  // Game speed factor set by ChangeTimeScale(scale).
  static inline float timeScaleMultipy = 1.0f;
  // 0 while any pause reason is held, 1 otherwise.
  static inline int32_t gamePauseTimeScale = 1;

  static void GamePause(std::string_view pauseId);
  // Removes the first entry equal to `pauseId` (nothing when none is held).
  static void GameResume(std::string_view pauseId);
  static void ChangeTimeScale(float scale);
  // Writes timeScaleMultipy * gamePauseTimeScale to the engine's time scale.
  static void ChangeTimeScale();
  static bool IsPause();

  // The one seam through which the pause and speed reach the engine: the
  // engine installs a function that sets its time scale. Until then (and in
  // tests without an engine) the value is only remembered in
  // AppliedTimeScale(). An empty function removes the applier.
  using TimeScaleApplier = std::function<void(float)>;
  static void SetTimeScaleApplier(TimeScaleApplier applier);
  // The time scale written by the last ChangeTimeScale (1 before any).
  static float AppliedTimeScale();
  // Drops every pause reason and sets both factors and the applied time
  // scale back to 1 without calling the applier; for tests and a fresh run.
  static void ResetPauseState();

  // --- Scene objects (game_tools_scene.cpp) --------------------------------

  // Sets the object's own active state; nothing when it is absent or already so.
  static void SetObjActive(GameObject* object, bool active);
  // The same for the component's object; an absent component logs "Obj is null".
  static void SetObjActive(Component* component, bool active);
  // Destroys every child of `root` except `except`, at the end of the frame.
  static void ClearChildren(Transform& root, const GameObject* except = nullptr);
  // Destroys the object in the first frame whose game time is later than now
  // + `delayTime`, then runs `onDestroy`. An object gone before then is
  // left alone and `onDestroy` does not run.
  static void DestroyDelay(GameObject* object, float delayTime, std::function<void()> onDestroy = nullptr);

  // --- Text and numbers --------------------------------------------------

  // Short form of a number: below 1000 with at most `numberCount` decimals
  // (trailing zeros and point dropped, "0" below 0.1^numberCount), then
  // thousands "K", millions "M" and milliards "B"; a negative number gets "-"
  // in front. GetShortNumber(1500, 2) is "1.5K", (-1234, 2) is "-1.23K".
  static std::string GetShortNumber(double num, int32_t numberCount);

  // "01:02:03" (isHour) or "02:03": two-digit fields, whole seconds. The
  // leading field holds the whole span (90 minutes without hours is "90:00");
  // a negative span is written with a leading "-".
  static std::string TimeSpanToString(TimeSpan timeSpan, bool isHour);
  template <typename Rep, typename Period>
  static std::string TimeSpanToString(std::chrono::duration<Rep, Period> timeSpan, bool isHour) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    return TimeSpanToString(TimeSpan(std::chrono::duration_cast<Ticks>(timeSpan).count()), isHour);
  }

  // The text between the first `startstr` and the first `endstr` after it;
  // empty when either is missing.
  static std::string MidStrEx(std::string_view source, std::string_view startstr, std::string_view endstr);

  // True for a non-empty name made only of ASCII letters, digits, "_" and the
  // CJK ideographs U+4E00..U+9FA5 (counted as characters, not bytes).
  static bool IsPlayerNameLegal(std::string_view name);

  // Today's local date as year * 10000 + month * 100 + day (DateTime::Now).
  static int32_t GetDateTimeToday();

  // The integer value of the enumeration's last declared member (see EnumLast).
  template <EnumWithLast E>
  static constexpr int32_t GetEnumMax();

  // Percent-encoding of a URL component: everything but A-Z a-z 0-9 - _ . ~
  // becomes %XX (upper-case hex, UTF-8 bytes). UrlDecode turns %XX and "+"
  // (a form-encoded space) back; a "%" not followed by two hex digits stays.
  static std::string UrlEncode(std::string_view text);
  static std::string UrlDecode(std::string_view text);

  // Replaces backslash escapes by the characters they stand for: \n \t \r
  // \f \v \a \b \e \0, \xXX, \uXXXX (surrogate pairs joined); any other
  // escaped character stands for itself (\\, \", \/). Empty or white-space
  // text comes back unchanged; an escape that is cut short is kept as written.
  static std::string Unescape(std::string_view text);

  // --- Files -------------------------------------------------------------
  // Failures throw FileError.

  // The whole file as UTF-8 text (a leading byte-order mark is dropped).
  static std::string ReadFile(const std::filesystem::path& fullPath);
  // Writes the text, replacing the file. The text goes to a temporary file
  // beside it first and is renamed over the target, so a failed write never
  // leaves a half-written file.
  static void WriteFile(const std::filesystem::path& fullPath, std::string_view message);
  // Copies, replacing the target.
  static void CopyFile(const std::filesystem::path& oldFullPath, const std::filesystem::path& newFullPath);
  // Every byte of the file.
  static std::vector<uint8_t> ReadPNG(const std::filesystem::path& path);
  // Address forms of the build's data folder ("jar:file://" + folder +
  // "!/assets/", the form a phone package uses) and of the persistent data
  // folder ("file://" + folder + "/").
  static std::string StreamFilePath();
  static std::string PersistentDataPath();

  // --- Geometry on the x-z plane -------------------------------------------

  // Uniform random point in the unit disc scaled by `diameter`, with y = 0
  // (engine random generator).
  static Vector3 RandomInsideCircle(float diameter);
  // The same point moved onto the unit circle first, then scaled.
  static Vector3 RandomOnCircle(float diameter);
  // Even-odd crossing test of `point` against the polygon `borderPoints`
  // (x and z); false for fewer than 3 points.
  static bool IsPointInBorder(std::span<const Vector3> borderPoints, Vector3 point);

  // --- Lists and maps (templates in game_tools_collections.h) --------------

  // Shuffle in place and return the same list. A list of at most one element
  // is left alone and the generator is not touched. Otherwise the engine's
  // generator is reseeded first (ReseedRandomForShuffle), so every later draw
  // anywhere in the game follows from that seed; then each position i swaps
  // with a uniformly drawn j. The ranged forms shuffle [startIndex, end) with
  // end = min(endIndex, count - 1): the element at `end` never moves. A
  // negative startIndex throws std::out_of_range.
  template <typename T>
  static std::vector<T>& DisruptList(std::vector<T>& list);
  template <typename T>
  static std::vector<T>& DisruptList(std::vector<T>& list, int32_t startIndex, int32_t endIndex);
  // The same for fixed-size arrays (std::array, C arrays, spans).
  template <std::ranges::random_access_range A>
  static A& DisruptArray(A& array);
  template <std::ranges::random_access_range A>
  static A& DisruptArray(A& array, int32_t startIndex, int32_t endIndex);
  // Random::InitState(Random::Range(-100000, 100000) + low 32 bits of the
  // local time in 100 ns ticks).
  static void ReseedRandomForShuffle();

  // Bubble-sorts `indexs` into rising order and makes every swap on `list`
  // too. Lists of different lengths: logs the error "排序错误", changes nothing.
  template <typename K, typename T>
  static void SortList(std::vector<K>& indexs, std::vector<T>& list);

  // Sets map[key] = value, adding the entry if missing; returns the map.
  template <typename Map, typename K, typename V>
  static Map& AddOrReplace(Map& map, const K& key, V&& value);
  // True with the entry's value in `value`, or false with `defaultValue`.
  template <typename Map, typename K, typename V>
  static bool TryGetValue(const Map& map, const K& key, const V& defaultValue, V& value);
  // A new record made by its constructor without arguments with every field
  // copied over. Fields that hold objects by pointer (shared_ptr, handles)
  // share them with the source; the copy never owns a second object.
  template <typename T>
    requires std::default_initializable<T> && std::copy_constructible<T>
  static T DeepCloneObject(const T& source);
  // A new list of such copies, in order.
  template <typename T>
    requires std::default_initializable<T> && std::copy_constructible<T>
  static std::vector<T> DeepCloneList(const std::vector<T>& list);
  // Removes every absent entry (null pointers, empty optionals), keeping the
  // order of the rest; returns the list.
  template <typename T>
  static std::vector<T>& ClearListNullItem(std::vector<T>& list);

  // --- Digests -----------------------------------------------------------

  // MD5 as 32 lower-case hex digits. A failure throws std::runtime_error
  // "GetMD5Hash() fail,error:" + cause.
  static std::string GetMD5Hash(std::span<const uint8_t> bytes);
  static std::string GetMD5Hash(std::string_view bytes);

  // --- Clipboard and system (game_tools_system.cpp) -----------------------

  // Puts `text` on the clipboard and logs "CopyString: " + text.
  static void CopyString(std::string_view text);
  // The clipboard's text; empty when it holds none.
  static std::string PasteString();
  // Opens the address with the system (Application::OpenURL: web and mail
  // addresses only).
  static void OpenURL(std::string_view url);

  // --- Mail (game_tools_mail.cpp) -------------------------------------------

  // Starts sending one plain mail from `sender` to `receiver` through the
  // SMTP server `host` ("host" on the standard port, or "host:port"),
  // switching to TLS with the certificate checked and logging in as `sender`.
  // The network work runs on a worker thread; the caller polls the returned
  // send once a frame, and the callbacks run inside that Poll(), on the
  // caller's thread: on success it logs "send email success" and runs
  // `onSendSuccess`, on failure it runs `onSendFailure` with the reason. The
  // password is never logged. Dropping the send cancels it.
  static std::unique_ptr<EmailSend> SendEmail(std::string_view host, std::string_view sender,
                                              std::string_view receiver, std::string_view password,
                                              std::string_view title, std::string_view text,
                                              std::function<void()> onSendSuccess = nullptr,
                                              std::function<void(const std::string&)> onSendFailure = nullptr);
  // The same with the default mail settings of the build.
  static std::unique_ptr<EmailSend> SendEmail(std::string_view title, std::string_view text,
                                              std::function<void()> onSendSuccess = nullptr,
                                              std::function<void(const std::string&)> onSendFailure = nullptr);
  // A PEM file of the authorities mail servers are checked against instead of
  // the system's; empty (the default) for the system's.
  static inline std::string mailCaFile;

  // --- Pointer, coordinates and UI events (game_tools_ui.cpp) --------------
  // Screen positions are pixels from the lower-left corner, y up.

  // True when a UI raycast of the current event system at `position` hits
  // something not on layer `ignoreLayer` (-1: nothing is ignored). False
  // without an event system.
  static bool IsPointerOverGameObject(Vector2 position, int32_t ignoreLayer);
  // True when a press that began this frame is over UI (ignoring the named
  // layer; an unknown name ignores nothing): on phones, touch 0 in its first
  // frame; elsewhere, the frame the left mouse button went down.
  static bool IsPointerOverUI(std::string_view ignoreLayerName);
  // The same with the reading chosen explicitly (true: the phone's touch
  // reading); the form above picks the build's platform.
  static bool IsPointerOverUI(std::string_view ignoreLayerName, bool touchScreen);
  // For an overlay canvas the screen position itself, otherwise `camera`'s
  // world point for it; z = 0 either way. A null camera counts as overlay.
  static Vector3 ScreenToWorld(Vector3 screenPosition, const Camera* camera, RenderMode renderMode);
  // For an overlay canvas `camera`'s screen point; otherwise the position on
  // a canvas centred on the screen: (viewport - 0.5) x screen size x
  // `canvasScale`. z = 0.
  static Vector3 WorldToScreen(Vector3 worldPosition, const Camera& camera, RenderMode renderMode,
                               float canvasScale);
  // The main camera's screen point for `worldPoint`, z = 0. The main camera
  // is that of the current event system's scene; without one the result is
  // the zero vector and the error is logged.
  static Vector3 UiWorldToScreenPoint(Vector3 worldPoint);
  // Maps a screen position over `previewImage`, a UI image showing what
  // `previewCamera` sees, into that camera's world. The position becomes a
  // point of `canvas`'s rectangle (through `uiCamera`, null for an overlay);
  // outside the rectangle the result is the zero vector. Otherwise the
  // viewport point is ((x - image x) / image width, (y - image y) / image
  // height) with the image's pivot position and size measured in the
  // canvas's space, so an image whose pivot is its lower-left corner maps
  // its whole area onto the camera's view; the result is the camera's world
  // point for it.
  static Vector3 RTScreenToWorld(const Canvas& canvas, Vector2 screenPosition, const Image& previewImage,
                                 const Camera* uiCamera, const Camera& previewCamera);
  // Gives `target` (adding its EventTrigger if missing) exactly one entry of
  // `eventType`, whose only listener is `callback`; entries of other types
  // stay.
  static void AddTrigger(GameObject& target, EventTriggerType eventType,
                         std::function<void(BaseEventData&)> callback);

  // --- Physics queries with shared buffers (game_tools_physics.cpp) ----------
  // Each member runs its query into a shared buffer and hands the buffer out
  // in `results`; read only the returned number of entries, valid until the
  // next query on the same buffer. A buffer shorter than its counter is made
  // anew (logging the member's error text); a query that fills the buffer
  // with fewer than 100 hits grows it by 20 ("... 扩容") and runs again, so a
  // ray through 25 colliders grows hit2ds from 20 to 40 and reports 25. The
  // buffers only grow. 2D queries go to PhysicsWorld::Current(), hits
  // nearest first; without a world they find nothing. The engine has no 3D
  // physics: the 3D members keep their buffers and always report 0.

  static inline int32_t raycast2dCount = 20;
  static inline std::vector<RaycastHit2D> hit2ds = std::vector<RaycastHit2D>(20);
  static inline int32_t hitColliderCount = 20;
  static inline std::vector<Collider3D*> hitColliders = std::vector<Collider3D*>(20);
  static inline int32_t raycastCount = 20;
  static inline std::vector<RaycastHit> hits = std::vector<RaycastHit>(20);
  static inline int32_t sphereRaycastCount = 20;
  static inline std::vector<RaycastHit> sphereHits = std::vector<RaycastHit>(20);

  static int32_t Raycast2DNonAlloc(Vector2 origin, Vector2 direction, std::span<const RaycastHit2D>& results,
                                   float maxDistance, uint32_t layerMask);
  // All layers (the player's ground and wall probes).
  static int32_t Raycast2DNonAlloc(Vector2 origin, Vector2 direction, std::span<const RaycastHit2D>& results,
                                   float maxDistance);
  // A box of `size` turned by `angle` degrees swept along `direction`; all layers.
  static int32_t BoxCast2DNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                   std::span<const RaycastHit2D>& results);
  static int32_t OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider3D* const>& results,
                                       uint32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
  static int32_t RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<const RaycastHit>& results,
                                 float maxDistance, uint32_t layerMask,
                                 QueryTriggerInteraction queryTriggerInteraction);
  static int32_t SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                    std::span<const RaycastHit>& results, float maxDistance, uint32_t layerMask,
                                    QueryTriggerInteraction queryTriggerInteraction);
  // Every buffer and counter back to 20; for tests and a fresh run.
  static void ResetPhysicsBuffers();

 private:
  template <typename R>
  static void ShuffleRange(R& range, std::size_t start, std::size_t end);
};

}  // namespace leapgrid

#include "app/shared/game_tools_collections.h"  // IWYU pragma: export
