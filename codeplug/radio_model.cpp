/*
 * Converts between stored radio model numbers and their texts: the display and chooser names,
 * model names typed on the command line, and the model string found in an image. ReadModelString
 * extracts that string and RecogniseModel turns it into a model number by prefix matching.
 */
#include "radio_model.h"
#include <cctype>

std::string ModelDisplayName(int32_t model) {
    switch (model) {
    case MODEL_MD380: return "MD380";
    case MODEL_MD390: return "MD390";
    case MODEL_UV380: return "MD-UV380";
    case MODEL_UV390: return "MD-UV390";
    case MODEL_MD9600: return "MD9600";
    case MODEL_MD2017: return "MD2017";
    case MODEL_DM1701: return "DM1701";
    case MODEL_TP660: return "TP660";
    default: return "";
    }
}

std::string ModelChooserItem(int32_t model) {
    // Only models 1 to 7 (MD380 through DM1701) get a chooser item, so TP660 and unknown numbers
    // give an empty string.
    if (model >= MODEL_MD380 && model <= MODEL_DM1701) return ModelDisplayName(model) + " ";
    return "";
}

int32_t ParseModelName(const std::string& name) {
    std::string u;
    // Blanks and hyphens are dropped and letters upper-cased, so "md-uv 390" becomes "MDUV390" and
    // parses as MODEL_UV390.
    for (char c : name)
        if (c != ' ' && c != '-') u += char(std::toupper(static_cast<unsigned char>(c)));
    if (u == "MD380") return MODEL_MD380;
    if (u == "MD390") return MODEL_MD390;
    if (u == "UV380" || u == "MDUV380") return MODEL_UV380;
    if (u == "UV390" || u == "MDUV390") return MODEL_UV390;
    if (u == "MD9600") return MODEL_MD9600;
    if (u == "MD2017") return MODEL_MD2017;
    if (u == "DM1701") return MODEL_DM1701;
    return MODEL_NONE;
}

std::string ReadModelString(const uint8_t* data, size_t size) {
    std::string s;
    // Stops after 16 bytes or at the end of the data, so a short image yields a shorter or empty
    // string.
    for (size_t i = 0; i < 16 && kModelStringOffset + i < size; ++i) {
        const uint8_t c = data[kModelStringOffset + i];
        if (c == 0x00 || c == 0xFF) break;
        if (c < 0x20) continue;
        s += char(c);
    }
    return s;
}

int32_t RecogniseModel(const std::string& modelString, bool ctrlAltHeld) {
    std::string u;
    for (char c : modelString) u += char(std::toupper(static_cast<unsigned char>(c)));
    struct Literal { const char* text; int32_t model; };
    static const Literal literals[] = {
        {"DR780", MODEL_MD380}, {"MD390", MODEL_MD390}, {"MD-UV380", MODEL_UV380}, {"MD-UV390", MODEL_UV390},
        {"MD9600", MODEL_MD9600}, {"2017", MODEL_MD2017}, {"DM-1701", MODEL_DM1701},
    };
    for (const auto& l : literals)
        if (u.rfind(l.text, 0) == 0) return l.model;
    if (ctrlAltHeld && u.rfind("TP660", 0) == 0) return MODEL_TP660;
    return MODEL_NONE;
}
