#pragma once

#include <FreeImage.h>

// The FreeImage functions the scan decoding uses, taken from the library loaded at run time
// (FreeImageLibrary); their types come from the library's own header.
struct FreeImageFunctions {
    decltype(&FreeImage_Initialise) Initialise = nullptr;
    decltype(&FreeImage_SetOutputMessage) SetOutputMessage = nullptr;
    decltype(&FreeImage_LoadFromHandle) LoadFromHandle = nullptr;
    decltype(&FreeImage_Unload) Unload = nullptr;
    decltype(&FreeImage_Allocate) Allocate = nullptr;
    decltype(&FreeImage_GetImageType) GetImageType = nullptr;
    decltype(&FreeImage_GetWidth) GetWidth = nullptr;
    decltype(&FreeImage_GetHeight) GetHeight = nullptr;
    decltype(&FreeImage_GetBPP) GetBPP = nullptr;
    decltype(&FreeImage_GetPitch) GetPitch = nullptr;
    decltype(&FreeImage_GetBits) GetBits = nullptr;
    decltype(&FreeImage_ConvertTo8Bits) ConvertTo8Bits = nullptr;
    decltype(&FreeImage_ConvertTo24Bits) ConvertTo24Bits = nullptr;
    decltype(&FreeImage_FlipVertical) FlipVertical = nullptr;
};
