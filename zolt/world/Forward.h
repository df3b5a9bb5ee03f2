#pragma once

// The world kit's types by name, for headers that only pass them around.

class zolt3DSound;
class zoltConfigRecord;
class zoltControl;
class zoltControl3D;
class zoltMediaCheck;
class zoltDIB;
class zoltDatabaseManager;
class zoltLoadProgress;
class zoltMessageTarget;
class zoltModel;
class zoltNameSign;
class zoltObList;
class zoltPreviewSign;
class zoltProp;
class zoltPropElement;
class zoltPropGroup;
class zoltPropScript;
class zoltResourcer;
class zoltScene;
class zoltScreen;
class zoltSound;
class zoltSoundManager;
class zoltSpriteButton;
class zoltSpritePlayer;
class zoltThumbDatabase;
class zoltUser;
class zoltWallPicture;
struct zoltUserSettings;
