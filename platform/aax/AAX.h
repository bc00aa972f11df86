// Our layer in place of the AAX SDK: the basic types, result codes, identifiers and small value types
// both sides (plug-in and host) share. Only what the bridge and its test host use; the inner working
// is ours.
#pragma once

#include <cstdint>
#include <string>

typedef int32_t AAX_Result;
typedef uint32_t AAX_CTypeID;       // four-character codes, first character in the most significant byte
typedef const char* AAX_CParamID;   // parameter identifiers are texts
typedef int32_t AAX_CFieldIndex;    // index of a field of an algorithm's context
typedef int32_t AAX_CPropertyValue;

enum AAX_EError : AAX_Result
{
    AAX_SUCCESS = 0,
    AAX_ERROR_NULL_OBJECT = -20004,         // an object the call needs is missing
    AAX_ERROR_INVALID_CHUNK_INDEX = -20006, // no chunk at that index
};

constexpr AAX_CTypeID AAX_FourCC(char a, char b, char c, char d)
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) | static_cast<uint32_t>(static_cast<unsigned char>(d));
}

// Channel layouts of a stem.
enum AAX_EStemFormat : int32_t
{
    AAX_eStemFormat_None = 0,
    AAX_eStemFormat_Mono = 1,
    AAX_eStemFormat_Stereo = 2,
    AAX_eStemFormat_LCR = 3,
    AAX_eStemFormat_Quad = 4,
    AAX_eStemFormat_5_1 = 6,
    AAX_eStemFormat_7_1_DTS = 8,
};

// Channels of a stem format (0 for none).
inline int32_t AAX_StemFormatChannelCount(AAX_EStemFormat format)
{
    return format == AAX_eStemFormat_None ? 0 : static_cast<int32_t>(format);
}

// Properties of a component's property map.
enum AAX_EProperty : int32_t
{
    AAX_eProperty_ManufacturerID = 11,
    AAX_eProperty_ProductID = 12,
    AAX_eProperty_PlugInID_Native = 13,
    AAX_eProperty_PlugInID_AudioSuite = 14,
    AAX_eProperty_InputStemFormat = 51,
    AAX_eProperty_OutputStemFormat = 52,
    AAX_eProperty_CanBypass = 60,
    AAX_eProperty_UsesClientGUI = 304, // its meaning is the host's; the bridge sets it to 1
};

// Effect categories (a bit field).
enum AAX_EPlugInCategory : uint32_t
{
    AAX_ePlugInCategory_EQ = 1,
};

// What AddProcPtr registers.
enum AAX_EProcPtrID : int32_t
{
    kAAX_ProcPtrID_Create_EffectParameters = 1,
    kAAX_ProcPtrID_Create_EffectGUI = 2,
};

// Kinds of native view a host hands the view.
enum AAX_EViewContainer_Type : int32_t
{
    AAX_eViewContainer_Type_NULL = 0,
    AAX_eViewContainer_Type_NSView = 1,
    AAX_eViewContainer_Type_UIView = 2,
    AAX_eViewContainer_Type_HWND = 3, // a native window handle; an X11 window id on Linux
};

// Notifications a host sends to the effect.
enum AAX_ENotificationEvent : AAX_CTypeID
{
    AAX_eNotificationEvent_EnteringOfflineMode = AAX_FourCC('O', 'f', 'f', 'E'),
    AAX_eNotificationEvent_ExitingOfflineMode = AAX_FourCC('O', 'f', 'f', 'X'),
};

// Where a parameter update came from.
enum AAX_EUpdateSource : int32_t
{
    AAX_eUpdateSource_Unspecified = 0,
    AAX_eUpdateSource_Parameter = 1,
    AAX_eUpdateSource_Chunk = 2,
};

enum AAX_EParameterType : int32_t
{
    AAX_eParameterType_Discrete = 0,
    AAX_eParameterType_Continuous = 1,
};

// The master bypass's identifier.
constexpr AAX_CParamID cDefaultMasterBypassID = "MasterBypassID";

struct AAX_Point
{
    float vert = 0.0f;
    float horz = 0.0f;
};

// A text passed between the host and the effect.
class AAX_CString
{
  public:
    AAX_CString() = default;
    AAX_CString(const char* text) : value(text != nullptr ? text : "") {}
    AAX_CString(std::string text) : value(std::move(text)) {}
    void Set(const char* text) { value = text != nullptr ? text : ""; }
    const char* Get() const { return value.c_str(); }
    void Clear() { value.clear(); }
    void Append(const AAX_CString& other) { value += other.value; }
    void Append(const char* text) { value += text != nullptr ? text : ""; }
    uint32_t Length() const { return static_cast<uint32_t>(value.size()); }
    const std::string& StdString() const { return value; }
    bool operator==(const AAX_CString& other) const { return value == other.value; }

  private:
    std::string value;
};

// A chunk of state as the host and the effect exchange it: an ID, a version, a name and the bytes.
struct AAX_SPlugInChunkHeader
{
    int32_t fSize = 0; // bytes in fData
    int32_t fVersion = 0;
    AAX_CTypeID fManufacturerID = 0;
    AAX_CTypeID fProductID = 0;
    AAX_CTypeID fPlugInID = 0;
    AAX_CTypeID fChunkID = 0;
    char fName[32] = {};
};

struct AAX_SPlugInChunk : AAX_SPlugInChunkHeader
{
    char fData[1]; // fSize bytes; the host allocates the header and the data together
};

// The size to allocate for a chunk holding dataSize bytes.
inline size_t AAX_ChunkAllocationSize(size_t dataSize)
{
    return sizeof(AAX_SPlugInChunkHeader) + (dataSize > 0 ? dataSize : 1);
}

// The render callback of a component: a batch of instances, each a pointer to its context (one pointer
// per field, in field-index order).
typedef void (*AAX_CProcessProc)(void* const inInstancesBegin[], const void* inInstancesEnd);

// The exported registration entry of a plug-in library.
#define AAX_DESCRIBE_ENTRY_NAME "AAX_DescribePlugIn"
