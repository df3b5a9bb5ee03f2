/*
 * Maps each start-up code to the full text of its message box. Each text is one string built from
 * adjacent string literals, which the compiler joins into a single static string. Each opens with
 * an "Error Code : N." line and a blank line, then says what failed to start. Most then advise
 * updating the graphics and sound drivers before the shared closing paragraph. The returned
 * pointer refers to a string literal, so it stays valid for the whole run and must never be freed
 * or written through.
 */
#include "zolt/app/StartupErrors.h"

// The box texts of the start-up codes; the closing paragraph is written out in each, as shown.
const char* StartupErrorText(unsigned code)
{
    // There are fifteen cases: 1 to 6 and 8 to 16. Code 0, code 7 and every code above 16 reach
    // the default and get null.
    switch (code) {
    // Supporting files could not be found. Like codes 14 and 15, this is the short form, with no
    // driver advice between the cause and the closing paragraph.
    case 1:
        return "Error Code : 1.\n"
               "\n"
               "Quib has been unable to find certain supporting files which are necessary\n"
               "for running the program.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // The graphics library could not be set up. This is the only text that first sends the user to
    // the suite's separate device-test application, and only then to newer drivers.
    case 2:
        return "Error Code : 2.\n"
               "\n"
               "Quib has been unable to successfully initialize DirectX on your PC. This is most\n"
               "likely due to corrupted or out of date DirectX driver(s), or video hardware which\n"
               "is not DX compatible. Try running the Quib 3D Pivmark application to\n"
               "correctly initialize your devices. If this does not remedy the problem, then\n"
               "ensure you have the latest version of DirectX6 installed on your PC, and\n"
               "the most recently released drivers for your video card, audio card and other\n"
               "peripherals. These can usually be downloaded free of charge from the manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // Full-screen mode could not be set. It blames the drivers or the hardware and gives the
    // standard driver advice, with no workaround paragraph.
    case 3:
        return "Error Code : 3.\n"
               "\n"
               "Quib has been unable to set your video display to run in 'full screen' mode.\n"
               "This is most likely due to corrupted or out of date DirectX driver(s), or\n"
               "video hardware which is not DX compatible. Ensure you have the latest version\n"
               "of DirectX6 installed on your PC, and the most recently released drivers for\n"
               "your video card, audio card and other peripherals. These can usually be downloaded\n"
               "free of charge from the manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // The resolution could not be set. Code 8 is the only other text with an extra paragraph
    // before the closing, one that suggests trying other settings in the test application.
    case 4:
        return "Error Code : 4.\n"
               "\n"
               "Quib has been unable to set the appropriate resolution for your video\n"
               "card. This is most likely due to corrupted or out of date DirectX driver(s), or\n"
               "video hardware which is not DX compatible. Ensure you have the latest version\n"
               "of DirectX6 installed on your PC, and the most recently released drivers for\n"
               "your video card, audio card and other peripherals. These can usually be downloaded\n"
               "free of charge from the manufacturer's website.\n"
               "\n"
               "You may be able to work around this problem by choosing different resolution\n"
               "settings in Quib 3D Pivmark.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // The 3D objects could not be created in the device. The cause given is the drivers or the
    // hardware. Code 10 has the same opening sentence but blames the installation first.
    case 5:
        return "Error Code : 5.\n"
               "\n"
               "Quib has been unable to create the Direct3D objects in your video device.\n"
               "This is most likely due to corrupted or out of date DirectX driver(s), or\n"
               "video hardware which is not DX compatible. Ensure you have the latest version\n"
               "of DirectX6 installed on your PC, and the most recently released drivers for\n"
               "your video card, audio card and other peripherals. These can usually be downloaded\n"
               "free of charge from the manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // There is not enough video memory for the chosen mode. The cause list starts with faulty card
    // memory. Code 8 opens with the same two lines but goes on differently.
    case 6:
        return "Error Code : 6.\n"
               "\n"
               "Quib has been unable to allocate sufficient memory in your video display to run\n"
               "in the desired screen mode. You may have defective RAM in your video card, or\n"
               "your DirectX video drivers are corrupted or out of date, or your card may not\n"
               "be DX compatible. Ensure you have the latest version of DirectX6 installed on\n"
               "your PC, and the most recently released drivers for your video card, audio card\n"
               "and other peripherals. These can usually be downloaded free of charge from the\n"
               "manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // Same opening as code 6, but this text adds lack of depth-buffer support as a cause. It ends
    // with a workaround paragraph that begins with "However".
    case 8:
        return "Error Code : 8.\n"
               "\n"
               "Quib has been unable to allocate sufficient memory in your video display to run\n"
               "in the desired screen mode. You may have defective RAM in your video card, or\n"
               "your card may not support 'z-buffering', which Quib makes extensive use of.\n"
               "Your DirectX video drivers may also be corrupted or out of date, and there is\n"
               "a possibility that your card may not be DX compatible at all. Ensure you have\n"
               "the latest version of DirectX6 installed on your PC, and the most recently\n"
               "released drivers for your video card, audio card and other peripherals.\n"
               "These can usually be downloaded free of charge from the manufacturer's website.\n"
               "\n"
               "However, you may be able to work around this problem by choosing different settings\n"
               "in Quib 3D Pivmark.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // The 3D video board could not be addressed. The cause and advice wording matches code 5 after
    // the opening line.
    case 9:
        return "Error Code : 9.\n"
               "\n"
               "Quib has been unable to address your Direct3D video board.\n"
               "This is most likely due to corrupted or out of date DirectX driver(s), or\n"
               "video hardware which is not DX compatible. Ensure you have the latest version\n"
               "of DirectX6 installed on your PC, and the most recently released drivers for\n"
               "your video card, audio card and other peripherals. These can usually be downloaded\n"
               "free of charge from the manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // Same first line as code 5, but the cause is given as the library not being properly
    // installed, with the drivers only second.
    case 10:
        return "Error Code : 10.\n"
               "\n"
               "Quib has been unable to create the Direct3D objects in your video device.\n"
               "This is most likely due to DirectX6 not being properly installed, though it\n"
               "could also be due to corrupted or out of date DirectX driver(s). Ensure you\n"
               "have the latest version of DirectX6 installed on your PC, and the most\n"
               "recently released drivers for your video card, audio card and other peripherals.\n"
               "These can usually be downloaded free of charge from the manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // The viewport could not be created. It shares the install-first cause wording of codes 10 and
    // 12.
    case 11:
        return "Error Code : 11.\n"
               "\n"
               "Quib has been unable to create the viewport (screen) on which the 3D scene\n"
               "will be shown. This is most likely due to DirectX6 not being properly installed, though it\n"
               "could also be due to corrupted or out of date DirectX driver(s). Ensure you\n"
               "have the latest version of DirectX6 installed on your PC, and the most\n"
               "recently released drivers for your video card, audio card and other peripherals.\n"
               "These can usually be downloaded free of charge from the manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // Double-buffer mode could not be set. The wording follows code 11 after the opening line.
    case 12:
        return "Error Code : 12.\n"
               "\n"
               "Quib has been unable to set your video device to 'double buffer' mode.\n"
               "This is most likely due to DirectX6 not being properly installed, though it\n"
               "could also be due to corrupted or out of date DirectX driver(s). Ensure you\n"
               "have the latest version of DirectX6 installed on your PC, and the most\n"
               "recently released drivers for your video card, audio card and other peripherals.\n"
               "These can usually be downloaded free of charge from the manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // The sound card could not be started. This is the only text that names a data file, the
    // sounds database, and that mentions mainboard drivers. Its driver list puts the audio card
    // before the video card.
    case 13:
        return "Error Code : 13.\n"
               "\n"
               "Quib has been unable to initialize your sound card. This is most likely due\n"
               "to DirectX6 not being properly installed, though it could also be that the\n"
               "Quib sounds database 'sounds.zybf' is missing. There is also a possibility\n"
               "that your mainboard drivers may need updating. Ensure you\n"
               "have the latest version of DirectX6 installed on your PC, and the most\n"
               "recently released drivers for your audio card, video card and other peripherals.\n"
               "These can usually be downloaded free of charge from the manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // Data files could not be read from the database, said to be missing or corrupted. Short form,
    // like code 1.
    case 14:
        return "Error Code : 14.\n"
               "\n"
               "Quib has been unable to read data files from the database. This could be that the\n"
               "database is missing, or corrupted.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // The mouse pointer could not be set up. It gives the same database cause sentence as code 14.
    case 15:
        return "Error Code : 15.\n"
               "\n"
               "Quib has been unable to initialize the mouse pointer. This could be that the\n"
               "database is missing, or corrupted.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // Devices could not be enumerated or objects created. Unlike the other long texts, it gives no
    // "most likely" cause and goes straight to the advice.
    case 16:
        return "Error Code : 16.\n"
               "\n"
               "Quib has been unable to enumerate the devices in your system, and / or create\n"
               "certain Retained mode objects. Ensure you\n"
               "have the latest version of DirectX6 installed on your PC, and the most\n"
               "recently released drivers for your audio card, video card and other peripherals.\n"
               "These can usually be downloaded free of charge from the manufacturer's website.\n"
               "\n"
               "If this error persists, please contact Tarvik using the 'feedback'\n"
               "application included in the suite.";
    // Null lets the caller tell a code with no box from one with a box, without comparing numbers
    // itself.
    default:
        return nullptr;
    }
}
