// What assistive technology reads of the client area: the focused object's name and
// description, a status child with the score, the best score and the time, shown where the
// playfield is, and a child for each text the screen shows (hand values, banner, tally).
#pragma once

class ClientArea;

// Makes the client area's accessible interface the playfield's; once per program.
void InstallPlayfieldAccessible();
// Tells assistive technology that the focus or what is said of it changed.
void AnnouncePlayfieldFocus(ClientArea* area);
// Tells assistive technology what changed without a key: the screen's texts, or the focused
// object (the round's end takes it away; the tally brings Continue).
void AnnouncePlayfieldChanges(ClientArea* area);
// Tells assistive technology that the status child's text changed.
void AnnounceStatus(ClientArea* area);
// Says the status on demand: the playfield reads it as its name until the focus next moves.
void SpeakStatus(ClientArea* area);
