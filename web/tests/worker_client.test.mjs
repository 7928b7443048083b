// The worker client's protocol, on stand-in workers the test drives: answers
// matched by number in any order, a failed worker replaced with every
// request under way failed, an engine that cannot start left so, Cancel's
// stop, and a request that never passes to the next worker.
import assert from 'node:assert/strict';
import {beforeEach, test} from 'node:test';

// A worker the test answers for: what the page posted, and whether it was
// ended.
let made;
class StandInWorker {
  constructor() {
    this.posted = [];
    this.ended = false;
    made.push(this);
  }
  postMessage(message) {
    this.posted.push(message);
  }
  terminate() {
    this.ended = true;
  }
  say(data) {
    this.onmessage({data});
  }
  fail() {
    this.onerror({message: 'the worker failed', preventDefault() {}});
  }
}
globalThis.Worker = StandInWorker;
globalThis.document = {getElementById: () => ({textContent: ''})};

const {EngineFailure, EngineWorker} = await import('../worker_client.js');

let failures;
let client;
beforeEach(() => {
  made = [];
  failures = [];
  client = new EngineWorker((kind) => failures.push(kind));
});

// What a promise came to: {result} or {kind} of its EngineFailure.
const outcome = (promise) =>
  promise.then(
    (result) => ({result}),
    (e) => {
      assert.ok(e instanceof EngineFailure, String(e));
      return {kind: e.kind};
    },
  );
const turn = () => new Promise((resolve) => setTimeout(resolve, 0));

test('answers are matched to their requests by number, in any order', async () => {
  const first = outcome(client.ask('limits', 40, 3));
  const second = outcome(client.ask('exact', 40, 3));
  made[0].say({ready: true});
  await turn();
  assert.deepEqual(made[0].posted, [
    {id: 0, op: 'limits', args: [40, 3]},
    {id: 1, op: 'exact', args: [40, 3]},
  ]);
  made[0].say({id: 1, result: 'exact'});
  made[0].say({id: 0, result: 'limits'});
  assert.deepEqual(await first, {result: 'limits'});
  assert.deepEqual(await second, {result: 'exact'});
  assert.deepEqual(failures, []);
});

test('a worker is busy while answers are owed, and whenStarted says it runs', async () => {
  assert.equal(client.busy, false);
  const started = client.whenStarted();
  const asked = outcome(client.ask('limits', 40, 3));
  made[0].say({ready: true});
  assert.equal(await started, true);
  await turn();
  assert.equal(client.busy, true);
  made[0].say({id: 0, result: 'limits'});
  assert.deepEqual(await asked, {result: 'limits'});
  assert.equal(client.busy, false);
  client.stop();
  assert.equal(client.busy, false);
});

// A started worker that fails: every request under way fails, the view is
// told once, and a fresh worker answers the next request.
for (const [what, fail] of [
  ['an error answer', (w) => w.say({id: 0, error: 'RuntimeError: unreachable'})],
  ['an error event', (w) => w.fail()],
  ['a late failure message', (w) => w.say({failed: 'RuntimeError'})],
]) {
  test(`a started worker that fails by ${what} is replaced`, async () => {
    client.start();
    made[0].say({ready: true});
    const asked = [outcome(client.ask('stretch', 1)), outcome(client.ask('stretch', 2))];
    await turn();
    fail(made[0]);
    assert.deepEqual(await Promise.all(asked), [{kind: 'restarted'}, {kind: 'restarted'}]);
    assert.deepEqual(failures, ['restarted']);
    assert.equal(made[0].ended, true);
    assert.equal(made.length, 2);
    const next = outcome(client.ask('limits', 40, 3));
    made[1].say({ready: true});
    await turn();
    const [{id, op, args}] = made[1].posted;
    assert.deepEqual({op, args}, {op: 'limits', args: [40, 3]});
    made[1].say({id, result: 'ok'});
    assert.deepEqual(await next, {result: 'ok'});
  });
}

test('a worker that cannot start is not started again', async () => {
  const asked = outcome(client.ask('limits', 40, 3));
  made[0].say({failed: 'CompileError'});
  assert.deepEqual(await asked, {kind: 'unable'});
  assert.deepEqual(await outcome(client.ask('limits', 40, 3)), {kind: 'unable'});
  assert.deepEqual(failures, ['unable', 'unable']);
  assert.equal(made.length, 1);
  assert.deepEqual(made[0].posted, []);
});

test('a request waiting for its worker to start fails with it', async () => {
  client.start();
  const asked = outcome(client.ask('limits', 40, 3));
  made[0].fail();
  assert.deepEqual(await asked, {kind: 'unable'});
  assert.deepEqual(made[0].posted, []);
});

test('a request sent to a worker that failed is not passed to the next one', async () => {
  client.start();
  made[0].say({ready: true});
  const asked = outcome(client.ask('table', 40));
  await turn();
  made[0].fail();
  made[1].say({ready: true});
  assert.deepEqual(await asked, {kind: 'restarted'});
  assert.deepEqual(made[1].posted, []);
});

test('stop ends the worker without a word, and the next request starts a fresh one', async () => {
  const asked = outcome(client.ask('deckSolve', 'deck 40'));
  made[0].say({ready: true});
  await turn();
  client.stop();
  assert.deepEqual(await asked, {kind: 'stopped'});
  assert.equal(made[0].ended, true);
  assert.deepEqual(failures, []);
  // An answer of the ended worker that was already on its way is dropped.
  made[0].say({id: 0, result: 'late'});
  const next = outcome(client.ask('deckSolve', 'deck 41'));
  assert.equal(made.length, 2);
  made[1].say({ready: true});
  await turn();
  made[1].say({id: made[1].posted[0].id, result: 'fresh'});
  assert.deepEqual(await next, {result: 'fresh'});
});

test('without WebAssembly SIMD no worker is started', async () => {
  const validate = WebAssembly.validate;
  WebAssembly.validate = () => false;
  try {
    assert.deepEqual(await outcome(client.ask('limits', 40, 3)), {kind: 'noSimd'});
    assert.equal(made.length, 0);
    assert.equal(client.running, false);
    assert.deepEqual(failures, ['noSimd', 'noSimd']);
  } finally {
    WebAssembly.validate = validate;
  }
});
