// The page's script: the simulation view, then the deck view, which adds
// its tabs around the simulation's form. assemble.mjs bundles this and
// everything it imports into the page's one inline script.
import {handoddsReadAnswer, handoddsReadPercent, handoddsReadSeed} from './clock.js';
import {HANDODDS_TEXTS} from './texts.js';
import './app/start.js';
import './deck_view/start.js';

// The pure rules and the texts stay callable in the page, where the tests
// check them with the browser's own zone data and against the console's
// texts.
Object.assign(window, {HANDODDS_TEXTS, handoddsReadAnswer, handoddsReadPercent, handoddsReadSeed});
