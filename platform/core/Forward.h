#pragma once

// The class library's types by name, for headers that only pass them around.

class CArchive;
class CFile;
class CMemFile;
class CObArray;
class CObject;
class CObList;
class CPtrArray;
class CPtrList;
class CString;
class CStringArray;
class CStringList;
class CTime;
class CTimeSpan;
struct CRuntimeClass;
