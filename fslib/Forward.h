#pragma once

// The file-system library's types by name, for headers that only pass them around.

#include "fslib/PlatformTypes.h"

class CDialogConfirmProgressInt;
class CDialogProgressInt;
class CFileConfigElement;
class CFileElement;
class CFileFilter;
class CLinkFileElement;
class CVirtualFileElement;
class CZyDoneStream;
class CZyFileOperation;
class CZyGashBucket;
class FileCategoriser;
class FileElementList;
class FileSystemRoot;
class FileTypeRegistry;
class LeadToolsLib;
class MaskedBitmap;
class QuickViewHost;
class TransferProgress;
class ZyArchive;

namespace fslib {
class LibraryHost;
class TreeListener;
class TreeReadAhead;
enum class TreeChange;
struct TreeNotice;
}
