// The letter screen and its editor.
#pragma once

// Opens the letter screen with an empty letter and runs the editor until Esc.
void schreibe_brf();
