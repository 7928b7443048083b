// A description beyond the exact budget, dealt: the batch the engine names
// (a million openings from its seed) in pieces of one of the dealer's
// chunks each, on every worker the view has. A worker takes the next piece
// as soon as it is free; the pieces' counts are added up entry by entry, so
// the sums, and the figures the engine makes of them, are the same for any
// number of workers and in whatever order the pieces come back (the dealer
// deals chunk i from its own generator, seeded from the seed and i alone).
import {EngineFailure} from '../worker_client.js';
import {ask, dealers} from './engine.js';

// Deals `deal` ({openings, seed, chunk, counts}, the engine's "deal") for
// `text`, calling progress(share dealt) after each piece. Gives the engine's
// answer for the sums, or null once job.dropped is set (Cancel, a newer
// text); the pieces under way then finish in their workers, unused.
export async function dealBatch(text, deal, job, progress) {
  const pieces = Math.ceil(deal.openings / deal.chunk);
  const sums = new Array(deal.counts).fill(0);
  let next = 0;
  let dealt = 0;
  let failed = false;
  const dealOn = async (worker) => {
    if (!(await worker.started())) return;
    while (next < pieces && !job.dropped && !failed) {
      const first = next++ * deal.chunk;
      const count = Math.min(deal.chunk, deal.openings - first);
      let piece;
      try {
        piece = await worker.ask('deckDeal', text, first, count);
      } catch (e) {
        failed = true;
        throw e;
      }
      if (job.dropped || failed) return;
      piece.counts.forEach((c, i) => (sums[i] += c));
      dealt += count;
      progress(dealt / deal.openings);
    }
  };
  await Promise.all(dealers().map(dealOn));
  if (job.dropped) return null;
  // No worker could deal (the view's own stopped as it started).
  if (dealt !== deal.openings) throw new EngineFailure('stopped');
  return ask('deckDealt', text, sums);
}
