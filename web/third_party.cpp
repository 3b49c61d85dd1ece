// The implementations of the header-only libraries that natively come as Debian's built
// libraries (tinygltf, stb_image): the browser build compiles them here, once.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
