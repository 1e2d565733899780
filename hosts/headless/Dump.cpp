// Writes the view's members, under their own names, as one JSON object.
#include "hosts/headless/Dump.h"

#include <cstdio>

#include "hosts/headless/Json.h"
#include "platform/TextCodec.h"
#include "savedata/SavedFieldList.h"
#include "view/CFdWinView.h"
#include "view/GameSection.h"

namespace {

// Builds the dump from a const view with a single JsonWriter that DumpState hands from one Write
// function to the next. Each function appends its keys to whatever object is open at that moment,
// so the order of calls is the order of keys, and every Begin needs its End before the next
// function runs. Most members are named by hand, but the saved fields come from VisitSavedFields,
// with SavedFieldDump as a visitor that lets one group through per pass. Colours of buttons become
// text through HexColour, whose mask keeps "#", six digits and the terminator within 8 bytes.
std::string HexColour(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
    return text;
}

// Writes one group of the saved-field list: the options (colours last, as the dump always
// had them), the statistics or the score tables (the data file's initials are Latin-1 bytes;
// the dump is UTF-8).
struct SavedFieldDump {
    // The group picked for this pass. A visit goes through the whole list, and the members below
    // drop what belongs to another group.
    enum class Group { Options, Colours, Statistics, Tables } group;
    JsonWriter& json;

    // Written in no group, so the body is empty.
    template <typename Pictures>
    void Patterns(const char*, const Pictures&) {}
    // Writes two sibling arrays of rows, scores first and names second, straight into the object
    // the caller has open.
    template <typename Pair>
    void Tables(TableKind, const char* scoresName, const char* namesName, const Pair& tables) {
        if (group != Group::Tables) return;
        json.Key(scoresName).BeginArray();
        for (const auto& row : tables.scores) json.Array(row);
        json.EndArray();
        json.Key(namesName).BeginArray();
        for (const auto& row : tables.names) {
            json.BeginArray();
            // Entries go one by one because each needs converting: the single byte E9 becomes the
            // two bytes C3 A9.
            for (const std::string& entry : row) json.Value(Utf8FromLatin1(entry));
            json.EndArray();
        }
        json.EndArray();
    }
    template <typename Columns>
    void Statistics(const Columns& columns) {
        if (group != Group::Statistics) return;
        for (const auto& column : columns) json.Key(column.name).Array(*column.values);
    }
    // The type of a field chooses the overload, and with it the group: int and bool are options,
    // double is a colour.
    void Option(const char* name, int value) {
        if (group == Group::Options) json.Key(name).Value(value);
    }
    void Option(const char* name, bool value) {
        if (group == Group::Options) json.Key(name).Value(value);
    }
    // Colours come as double, so 255.0 is written as 255 and a fraction would be cut off. A new
    // option of type double would land among the colours too.
    void Option(const char* name, double value) {
        if (group == Group::Colours) json.Key(name).Value(static_cast<int>(value));
    }
    void Initials(const char*, const std::string&) {}  // among the scalars
};

// Opens no object of its own: the keys land in the caller's. Calling it twice with different
// groups sets the order of the output, whatever the order of the list.
void WriteSavedGroup(JsonWriter& json, const CFdWinView& v, SavedFieldDump::Group group) {
    SavedFieldDump dump{group, json};
    VisitSavedFields(dump, static_cast<const SavedFields&>(v));
}

void WriteScalars(JsonWriter& json, const CFdWinView& v) {
    json.Key("screenPhase").Value(v.screenPhase);
    json.Key("gameId").Value(v.gameId);
    json.Key("gameMode").Value(v.gameMode);
    json.Key("score").Value(v.score);
    json.Key("roundStartScore").Value(v.roundStartScore);
    json.Key("highScoreShown").Value(v.highScoreShown);
    json.Key("roundNumber").Value(v.roundNumber);
    json.Key("timeLeft").Value(v.timeLeft);
    json.Key("clockStarted").Value(v.clockStarted);
    json.Key("roundEndReason").Value(v.roundEndReason);
    json.Key("hitKind").Value(v.hitKind);
    json.Key("hitIndex").Value(v.hitIndex);
    json.Key("giveUpX").Value(v.giveUpX);
    json.Key("giveUpY").Value(v.giveUpY);
    // Converted like the names in the score tables, since this is the same kind of text.
    json.Key("initials").Value(Utf8FromLatin1(v.initials));
    json.Key("isChallenge").Value(v.isChallenge);
    json.Key("courseId").Value(v.courseId);
    json.Key("courseGames").Array(v.courseGames);
    json.Key("scaleX").Value(v.scaleX);
    json.Key("scaleY").Value(v.scaleY);
    json.Key("bannerShown").Value(v.bannerShown);
    json.Key("statsPageShown").Value(v.statsPageShown);
    json.Key("tableShown").Value(v.tableShown);
    json.Key("roundUnrecorded").Value(v.roundUnrecorded);
    json.Key("playfieldHidden").Value(v.playfieldHidden);
    json.Key("replayAvailable").Value(v.replayAvailable);
    json.Key("rankingEligible").Value(v.rankingEligible);
    json.Key("rankingWanted").Value(v.rankingWanted);
    json.Key("popupX").Value(v.popupX);
    json.Key("popupY").Value(v.popupY);
    json.Key("popupPoints").Value(v.popupPoints);
    json.Key("initialsLit").Value(v.initialsLit);
}

// Stock and columns hold arrays with a separate count. Only the first count entries are written;
// what lies beyond them is left out.
void WriteCardObjects(JsonWriter& json, const CFdWinView& v) {
    json.Key("deck").BeginObject();
    json.Key("order").Array(v.deck.order);
    json.Key("drawPos").Value(v.deck.drawPos);
    json.EndObject();

    json.Key("cards").BeginArray();
    for (const Card& c : v.cards) {
        json.BeginObject();
        json.Key("number").Value(c.number);
        json.Key("faceDown").Value(c.faceDown);
        json.Key("selected").Value(c.selected);
        json.Key("tag").Value(c.tag);
        json.Key("slotStyle").Value(c.slotStyle);
        json.Key("x").Value(c.x);
        json.Key("y").Value(c.y);
        json.EndObject();
    }
    json.EndArray();

    json.Key("stock").BeginObject();
    json.Key("x").Value(v.stock.x);
    json.Key("y").Value(v.stock.y);
    json.Key("cards").BeginArray();
    for (int k = 0; k < v.stock.count; ++k) json.Value(v.stock.cards[static_cast<std::size_t>(k)]);
    json.EndArray();
    json.EndObject();

    json.Key("columns").BeginArray();
    for (const CardColumn& c : v.columns) {
        json.BeginObject();
        json.Key("x").Value(c.x);
        json.Key("y").Value(c.y);
        json.Key("tag").Value(c.tag);
        json.Key("slotStyle").Value(c.slotStyle);
        json.Key("cards").BeginArray();
        // The two arrays of a column run in parallel: entry k of "cards" and entry k of "faceDown"
        // describe the same card, so both loops must keep the same bound.
        for (int k = 0; k < c.count; ++k) json.Value(c.cards[static_cast<std::size_t>(k)]);
        json.EndArray();
        json.Key("faceDown").BeginArray();
        for (int k = 0; k < c.count; ++k) json.Value(c.faceDown[static_cast<std::size_t>(k)]);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();

    json.Key("buttons").BeginArray();
    for (const Button& b : v.buttons) {
        json.BeginObject();
        json.Key("text").Value(b.text);
        json.Key("x").Value(b.x);
        json.Key("y").Value(b.y);
        json.Key("width").Value(b.width);
        json.Key("height").Value(b.height);
        json.Key("active").Value(b.active);
        // Text here, as in "#0000FF" for 0x0000FF, while the colours under "options" are plain
        // integers.
        json.Key("colour").Value(HexColour(b.colour));
        json.EndObject();
    }
    json.EndArray();
}

// Puts the saved groups into "options" and "stats", adding the session figures to the latter by
// hand.
void WriteSaved(JsonWriter& json, const CFdWinView& v) {
    json.Key("options").BeginObject();
    WriteSavedGroup(json, v, SavedFieldDump::Group::Options);
    // A second pass into the same object, which puts the colours after the other options.
    WriteSavedGroup(json, v, SavedFieldDump::Group::Colours);
    json.EndObject();

    json.Key("stats").BeginObject();
    WriteSavedGroup(json, v, SavedFieldDump::Group::Statistics);
    json.Key("sessionCompleted").Value(v.sessionCompleted);
    json.Key("sessionTotal").Value(v.sessionTotal);
    json.Key("sessionLowest").Value(v.sessionLowest);
    json.Key("sessionHighest").Value(v.sessionHighest);
    json.EndObject();

    // Comes after "stats" is closed, so the table keys stand at the top level of the dump.
    WriteSavedGroup(json, v, SavedFieldDump::Group::Tables);
}

// The working fields of the game sections.
void WriteGame(JsonWriter& json, const CFdWinView& v) {
    json.Key("game").BeginObject();
    json.Key("gameCounter").Value(v.gameCounter);
    json.Key("revealsLeft").Value(v.revealsLeft);
    json.Key("stuckWithUndo").Value(v.stuckWithUndo);
    json.Key("endOffered").Value(v.endOffered);
    json.Key("dealerTurn").Value(v.dealerTurn);
    json.Key("undoPrevCard").Value(v.undoPrevCard);
    json.Key("undoUnavailable").Value(v.undoUnavailable);
    json.Key("blinkTick").Value(v.blinkTick);
    // With no section for this gameId the object holds just the common fields above.
    if (const GameSection* section = FindGameSection(v.gameId)) {
        for (const GameField& field : section->WorkingFields()) {
            json.Key(field.name);
            if (field.isArray) {
                // A field carries its values in one container whatever its kind. An array is
                // written whole, even with a single element, so its JSON type doesn't change with
                // its length.
                json.Array(field.values);
            } else if (field.isBool) {
                // A scalar is element 0. The comparison turns the stored number into a JSON true
                // or false; at() throws if the container is empty.
                json.Value(field.values.at(0) != 0);
            } else {
                json.Value(field.values.at(0));
            }
        }
    }
    json.EndObject();
}

}  // namespace

std::string DumpState(const CFdWinView& view, const std::vector<int>& armedTimers) {
    JsonWriter json;
    json.BeginObject();
    WriteScalars(json, view);
    // The armed timers come from the caller, as the host keeps them and not the view.
    json.Key("timers").Array(armedTimers);
    WriteCardObjects(json, view);
    WriteSaved(json, view);
    WriteGame(json, view);
    json.EndObject();
    return json.Text();
}
