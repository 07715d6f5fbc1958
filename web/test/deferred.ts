// A promise with its settle functions at hand, for tests that decide when an answer arrives.
export function deferred<T = void>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** Whether the promise has settled (either way) once the pending microtasks have run. */
export async function hasSettled(promise: Promise<unknown>): Promise<boolean> {
  let done = false;
  const finish = () => {
    done = true;
  };
  promise.then(finish, finish);
  for (let i = 0; i < 10; i++) await Promise.resolve();
  return done;
}
