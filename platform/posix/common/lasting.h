// Objects made on first use that live until the process ends, so that code
// running while the program exits (other static objects' destructors,
// threads not yet stopped) still finds them. A module that carries them
// gives them back when it is unloaded, with DestroyLastingObjects.
#pragma once

#include <new>
#include <utility>

namespace kelvaron::platform::posix {

using LastingDestructor = void (*)(void* object);

// Notes an object for DestroyLastingObjects. Thread-safe.
void KeepForDestruction(LastingDestructor destructor, void* object);

// Destroys every noted object, the newest first. Only for the unload of a
// module, after the last call into it.
void DestroyLastingObjects();

// The one T of the process (or module), made with arguments on first use.
template <typename T, typename... Args>
T& Lasting(Args&&... arguments) {
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* const object = [&] {
    T* made = new (storage) T(std::forward<Args>(arguments)...);
    KeepForDestruction([](void* kept) { static_cast<T*>(kept)->~T(); }, made);
    return made;
  }();
  return *object;
}

}  // namespace kelvaron::platform::posix
